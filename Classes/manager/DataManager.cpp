/*
 * Builds and refills the brick grid, moves the window over it, and turns rows, columns and fall
 * distance into screen positions. Bricks are drawn from the stage of the current level: the stage
 * gives special-cell weights, and addLevel turns its colour count into the shared colour sets that
 * the random draws index. dataMoveDown, cellationRow and fallDis work together, so that a brick
 * changes row without changing its place on screen. The row and column counts must be set before
 * initBrickData, which allocates both grids from them.
 */
#include "manager/DataManager.h"

#include "data/Constant.h"
#include "manager/RulesOutlet.h"
#include "manager/ScoreManager.h"
#include "manager/GameState.h"
#include "platform/GameRandom.h"
#include "platform/SeedClock.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <utility>

namespace {

// Levels a game can climb above its level base.
constexpr int kLevelSpan = 136;

} // namespace

// ---- instances ----

DataManager::DataManager(int rows, int cols)
    : rowCount(rows), colCount(cols), currLevel(Constant::BASE_LEVEL) {}

DataManager::~DataManager() = default;

DataManager* DataManager::getGameScenInstance() {
    // The constructor is private, so std::make_unique could not reach it; a lambda written inside
    // a member can.
    return GameState::get().getOrMake<DataManager>(
        GameSlot::GAME_GRID, [] { return std::unique_ptr<DataManager>(new DataManager(0, Constant::INIT_COL)); });
}

DataManager* DataManager::getBuyScenInstance() {
    return GameState::get().getOrMake<DataManager>(
        GameSlot::SHOP_GRID, [] { return std::unique_ptr<DataManager>(new DataManager(0, 0)); });
}

void DataManager::destroyGameSceneDM() { GameState::get().reset(GameSlot::GAME_GRID); }

void DataManager::destroyBuySceneDM() { GameState::get().reset(GameSlot::SHOP_GRID); }

void DataManager::seedRandomFromClock(SeedRead read) {
    gameSrand(static_cast<unsigned>(readSeedClock(read)));
}

// ---- grid creation and refilling ----

BrickData::CellType DataManager::drawCellType(const SpecialWeights& weights, int draw) {
    // Entries are visited by rising kind, and their totals rise with them, so the first total that
    // reaches the draw wins. With totals {1: 300, 3: 500}, a draw of 300 gives kind 1, 301 gives
    // kind 3 and 501 falls through to an ordinary brick.
    for (const auto& [type, total] : weights) {
        if (total >= draw) return static_cast<BrickData::CellType>(type);
    }
    return BrickData::CELL_NONE;
}

SpecialWeights DataManager::specialWeights(int level) const {
    SpecialWeights weights;
    StageSettings stage;
    if (!RulesOutlet::getInstance()->findStage(level, stage)) return weights;
    int runningTotal = 0;
    for (int type = 0; type < static_cast<int>(stage.cellWeights.size()); ++type) {
        const int weight = stage.cellWeights[static_cast<size_t>(type)];
        // A kind of weight 0 gets no entry, since with a total of its own it could still be
        // picked. Weights {0, 200, 0, 300} become {1: 200, 3: 500}.
        if (weight == 0) continue;
        // The stage column's index is used directly as the cell type it weights.
        runningTotal = weights.empty() ? weight : runningTotal + weight;
        weights.emplace(type, runningTotal);
    }
    return weights;
}

BrickData* DataManager::createSystemBrick(BrickGrid& grid, int row, int col,
                                          const SpecialWeights& weights, int color,
                                          BrickData::CellType type, bool noSpecials) {
    std::unique_ptr<BrickData>& slot = grid[static_cast<size_t>(row)][static_cast<size_t>(col)];
    // An existing record is reset in place, so pointers to it stay valid across a refill.
    if (slot) {
        slot->resetData();
    } else {
        slot = std::make_unique<BrickData>();
    }
    BrickData* cell = slot.get();

    // The rows below the life line always start empty.
    if (row < calRow(Constant::LIFE_LINE_PY)) {
        cell->setColorIndex(BrickData::COLOR_NONE);
        return cell;
    }

    const bool randomBrick = color == BrickData::COLOR_NONE;
    int newColor = color;
    if (randomBrick) {
        const auto& colors = Constant::COLOR_SYSTEM_VECTOR;
        // A random brick takes two draws, colour first and type second, whether or not the colour
        // set is empty or specials are off. Changing their number or order changes every later
        // brick of the same seed.
        const int draw = gameRand();
        if (colors.empty()) {
            ENGINE_ASSERT(false, "no colours in play");
            newColor = BrickData::COLOR_SKYBLUE;
        } else {
            newColor = colors[static_cast<size_t>(draw) % colors.size()];
        }
    }
    BrickData::CellType newType = type;
    // Only a brick of random colour gets a random type; a given colour keeps the type passed in,
    // which is how initBrickData copies a cell.
    if (randomBrick) newType = drawCellType(weights, gameRand() % 10000);
    if (noSpecials) newType = BrickData::CELL_NONE;

    cell->setColorIndex(newColor);
    cell->setCancellType(newType);
    cell->setComeFrom(BrickData::FROM_SYSTEM);
    return cell;
}

void DataManager::initBrickData(bool noSpecials) {
    const auto makeGrid = [this](BrickGrid& grid) {
        // Clearing first frees every old record, so BrickData pointers kept from before this call
        // are dangling afterwards.
        grid.clear();
        grid.resize(static_cast<size_t>(std::max(rowCount, 0)));
        for (auto& rowCells : grid) rowCells.resize(static_cast<size_t>(std::max(colCount, 0)));
    };
    makeGrid(brickDrawData);
    makeGrid(brickActualData);

    const SpecialWeights weights = specialWeights(currLevel);
    for (int row = 0; row < rowCount; ++row) {
        for (int col = 0; col < colCount; ++col) {
            // The draw grid's cell is made first and its colour and type are handed to the actual
            // grid, which then draws nothing. Below the life line the colour handed over is
            // COLOR_NONE, normally a request for a random brick, but createSystemBrick returns
            // before it looks at the colour there.
            BrickData* drawn = createSystemBrick(brickDrawData, row, col, weights,
                                                 BrickData::COLOR_NONE, BrickData::CELL_NONE,
                                                 noSpecials);
            createSystemBrick(brickActualData, row, col, weights, drawn->getColorIndex(),
                              drawn->getCancellType(), noSpecials);
        }
    }
}

engine::Vec2 DataManager::findEmptyPlace(int col) {
    if (col < 0 || col >= colCount) {
        ENGINE_ASSERT(false, "column out of range");
        return {-1.0f, static_cast<float>(col)};
    }
    // The scan runs from the top row down, so it finds the highest empty cell; in a packed column
    // that is the one right under the lowest brick. With bricks in rows 4 to 9 of ten rows the
    // result is row 3.
    for (int row = rowCount - 1; row >= 0; --row) {
        if (isEmptyCell(brickActualData[static_cast<size_t>(row)][static_cast<size_t>(col)].get())) {
            return {static_cast<float>(row), static_cast<float>(col)};
        }
    }
    return {-1.0f, static_cast<float>(col)};
}

void DataManager::genBrickData(BrickGrid& grid, int n) {
    if (n <= 0) return;
    // Never more rows than the grid has.
    n = std::min(n, rowCount);
    const SpecialWeights weights = specialWeights(currLevel);
    // With 20 rows and n = 3 this refills rows 19, 18 and 17. Rows further down keep the bricks of
    // the level they were made in.
    for (int row = rowCount - 1; row >= rowCount - n; --row) {
        for (int col = 0; col < colCount; ++col) {
            createSystemBrick(grid, row, col, weights, BrickData::COLOR_NONE,
                              BrickData::CELL_NONE, false);
        }
    }
}

void DataManager::dataMoveDown(BrickGrid& grid, int n) {
    if (n <= 0) return;
    cellationRow += n;
    // Rows must be taken in rising order. With 5 rows and n = 2, rows 2, 3 and 4 go to 0, 1 and 2,
    // and the old bottom contents are carried up into rows 3 and 4, where genBrickData overwrites
    // them. Falling order would carry the top rows down over and over.
    for (int row = n; row < rowCount; ++row) {
        for (int col = 0; col < colCount; ++col) {
            BrickData* upper = grid[static_cast<size_t>(row)][static_cast<size_t>(col)].get();
            BrickData* lower = grid[static_cast<size_t>(row - n)][static_cast<size_t>(col)].get();
            if (upper != nullptr && lower != nullptr) swapData(*upper, *lower);
        }
    }
    genBrickData(grid, n);
}

void DataManager::fillColors(std::vector<BrickData::ColorType>& colors, int count) {
    // A count of 3 appends 2, 1, 0. The vector is not cleared here, so the caller must do that
    // first.
    if (count < 1 || count > 8) return;
    for (int color = count - 1; color >= 0; --color) {
        colors.push_back(static_cast<BrickData::ColorType>(color));
    }
}

void DataManager::addLevel() {
    if (currLevel < Constant::BASE_LEVEL + kLevelSpan) currLevel += 1;
    // Both sets are emptied before the lookups, so a level without a stage leaves them empty and
    // the fall speed unchanged. Brick colours then fall back to COLOR_SKYBLUE.
    Constant::COLOR_SYSTEM_VECTOR.clear();
    Constant::COLOR_PLAYER_VECTOR.clear();

    StageSettings stage;
    if (RulesOutlet::getInstance()->findStage(currLevel, stage)) {
        fillColors(Constant::COLOR_SYSTEM_VECTOR, stage.colorCount);
        Constant::FALL_SPEED = static_cast<float>(stage.fallSpeed);
        Constant::FALL_SPEED_DEFAULT = static_cast<float>(stage.fallSpeed);
    }

    // The shoot brick's colours follow the stage as many levels back as there are rows
    // between the life line and the top of the screen.
    const float visibleHeight = RulesOutlet::getInstance()->getVisibleHeight();
    // With 12 rows between life line and screen top, level BASE_LEVEL + 30 uses the stage of
    // BASE_LEVEL + 17, while BASE_LEVEL + 5 would go below the range and is raised to BASE_LEVEL +
    // 1.
    const int playerLevel = std::max(currLevel - calRow(visibleHeight - Constant::LIFE_LINE_PY) - 1,
                                     Constant::BASE_LEVEL + 1);
    StageSettings playerStage;
    if (RulesOutlet::getInstance()->findStage(playerLevel, playerStage)) {
        fillColors(Constant::COLOR_PLAYER_VECTOR, playerStage.colorCount);
    }
}

float DataManager::addTotalTime(float dt) {
    fallDis += Constant::FALL_SPEED * dt;
    return fallDis;
}

int DataManager::getShootBrickColor() {
    const auto& colors = Constant::COLOR_PLAYER_VECTOR;
    const int draw = gameRand();
    if (colors.empty()) {
        engine::log("rules: no player colours in play");
        return BrickData::COLOR_SKYBLUE;
    }
    return colors[static_cast<size_t>(draw) % colors.size()];
}

int DataManager::getShootIndex() { return ++shootCounter; }

// ---- geometry ----

int DataManager::calRow(float y) const {
    const float pitch = Constant::BRICKHEIGHT + Constant::GAP_HEIGHT;
    if (pitch == 0.0f) {
        ENGINE_ASSERT(false, "error");
        return 0;
    }
    // The cast drops the fraction: at a pitch of 50, y = 120 gives row 2, and y = -30 gives row 0,
    // not -1.
    return static_cast<int>(y / pitch);
}

int DataManager::calCol(float x) const {
    const float pitch = Constant::BRICKWIDTH + Constant::GAP_WIDTH;
    if (pitch == 0.0f) {
        ENGINE_ASSERT(false, "error");
        return 0;
    }
    return static_cast<int>((x - Constant::EDGE_WIDTH) / pitch);
}

engine::Vec2 DataManager::calPosition(int row, int col, bool fixed, bool noFall) const {
    ENGINE_ASSERT(row < rowCount && col < colCount, "row col out of range");
    const bool still = fixed || noFall;
    // Adding cellationRow cancels out a window move. At a pitch of 50 with fallDis 130, row 3 at
    // offset 2 lies at 5 * 50 - 130 = 120; after a move by one row the same brick is row 2 at
    // offset 3, again 120.
    const float r = static_cast<float>(still ? row : row + cellationRow);
    const float c = static_cast<float>(col);
    const float x = c * Constant::BRICKWIDTH + Constant::EDGE_WIDTH + c * Constant::GAP_WIDTH;
    float y = r * Constant::GAP_HEIGHT + r * Constant::BRICKHEIGHT;
    if (!still) y -= fallDis;
    return {x, y};
}

bool DataManager::isOutOfScreen(const BrickGrid& grid, int row) const {
    if (row < 0 || row >= static_cast<int>(grid.size())) return true;
    const auto& rowCells = grid[static_cast<size_t>(row)];
    // A row without a column-0 record counts as on screen. The test below reads the stored
    // position, so it is only as current as the last setPosition.
    if (rowCells.empty() || !rowCells[0]) return false;
    return rowCells[0]->getPosition().y >
           RulesOutlet::getInstance()->getVisibleHeight() + 4.0f * Constant::BRICKHEIGHT;
}

void DataManager::getVisibleBrick(const BrickGrid& grid, std::vector<BrickData*>& out) const {
    const float limit = RulesOutlet::getInstance()->getVisibleHeight() - Constant::BRICKHEIGHT;
    for (int row = 0; row < rowCount && !isOutOfScreen(grid, row); ++row) {
        for (int col = 0; col < colCount; ++col) {
            BrickData* cell = grid[static_cast<size_t>(row)][static_cast<size_t>(col)].get();
            if (cell == nullptr) continue;
            // The first brick not wholly on screen ends the whole scan.
            if (cell->getPosition().y > limit) return;
            if (cell->getColorIndex() == BrickData::COLOR_NONE) continue;
            // Swaps move whole records between cells, so a stored row and column may be out of
            // date; sweeps started from this list rely on the values written here.
            cell->setRow(row);
            cell->setCol(col);
            out.push_back(cell);
        }
    }
}
