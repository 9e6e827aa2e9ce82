#include "manager/DataManager.h"

#include "data/Constant.h"
#include "manager/RulesOutlet.h"
#include "manager/ScoreManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

std::unique_ptr<DataManager>& gameSceneInstance() {
    static std::unique_ptr<DataManager> instance;
    return instance;
}

std::unique_ptr<DataManager>& buySceneInstance() {
    static std::unique_ptr<DataManager> instance;
    return instance;
}

// A cell is empty when it holds no colour; a missing record counts as empty.
bool isEmptyCell(const BrickData* cell) {
    return cell == nullptr || cell->getColorIndex() == BrickData::COLOR_NONE;
}

// Levels a game can climb above its level base.
constexpr int kLevelSpan = 136;

} // namespace

// ---- instances ----

DataManager::DataManager(int rows, int cols)
    : rowCount(rows), colCount(cols), currLevel(Constant::BASE_LEVEL) {}

DataManager::~DataManager() = default;

DataManager* DataManager::getGameScenInstance() {
    auto& instance = gameSceneInstance();
    if (!instance) instance.reset(new DataManager(0, Constant::INIT_COL));
    return instance.get();
}

DataManager* DataManager::getBuyScenInstance() {
    auto& instance = buySceneInstance();
    if (!instance) instance.reset(new DataManager(0, 0));
    return instance.get();
}

void DataManager::destroyGameSceneDM() { gameSceneInstance().reset(); }

void DataManager::destroyBuySceneDM() { buySceneInstance().reset(); }

void DataManager::seedRandomFromClock() {
    std::srand(static_cast<unsigned>(engine::clock().nowTime()));
}

// ---- grid creation and refilling ----

BrickData::CellType DataManager::drawCellType(const SpecialWeights& weights, int draw) {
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
        const int draw = std::rand();
        if (colors.empty()) {
            ENGINE_ASSERT(false, "no colours in play");
            newColor = BrickData::COLOR_SKYBLUE;
        } else {
            newColor = colors[static_cast<size_t>(draw) % colors.size()];
        }
    }
    BrickData::CellType newType = type;
    if (randomBrick) newType = drawCellType(weights, std::rand() % 10000);
    if (noSpecials) newType = BrickData::CELL_NONE;

    cell->setColorIndex(newColor);
    cell->setCancellType(newType);
    cell->setComeFrom(BrickData::FROM_SYSTEM);
    return cell;
}

void DataManager::initBrickData(bool noSpecials) {
    const auto makeGrid = [this](BrickGrid& grid) {
        grid.clear();
        grid.resize(static_cast<size_t>(std::max(rowCount, 0)));
        for (auto& rowCells : grid) rowCells.resize(static_cast<size_t>(std::max(colCount, 0)));
    };
    makeGrid(brickDrawData);
    makeGrid(brickActualData);

    const SpecialWeights weights = specialWeights(currLevel);
    for (int row = 0; row < rowCount; ++row) {
        for (int col = 0; col < colCount; ++col) {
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
    if (count < 1 || count > 8) return;
    for (int color = count - 1; color >= 0; --color) {
        colors.push_back(static_cast<BrickData::ColorType>(color));
    }
}

void DataManager::addLevel() {
    if (currLevel < Constant::BASE_LEVEL + kLevelSpan) currLevel += 1;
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
    const int draw = std::rand();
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
            cell->setRow(row);
            cell->setCol(col);
            out.push_back(cell);
        }
    }
}

// ---- cancellation rules ----

void DataManager::swapData(BrickData& a, BrickData& b) { std::swap(a, b); }

void DataManager::insertBrickData(int row, int col, int color, BrickGrid& grid, int shot) {
    // A full column has no landing cell (row -1); nothing outside the grid may be written.
    if (!inGrid(row, col) || static_cast<int>(grid.size()) != rowCount ||
        !grid[static_cast<size_t>(row)][static_cast<size_t>(col)]) {
        engine::log("rules: shot %d into cell (%d, %d) refused, no such cell", shot, row, col);
        return;
    }
    BrickData* cell = grid[static_cast<size_t>(row)][static_cast<size_t>(col)].get();
    cell->initWithColor(color);
    cell->setComeFrom(BrickData::FROM_PLAYER);

    bool matched = false;
    bool triggered = false;
    executeCellate(grid, shot, matched, triggered);
    if (!triggered) {
        ScoreManager::getInstance()->resetCombo();
        RulesOutlet::getInstance()->playAudioEffect(8);
    }
    if (matched) addLevel();
}

bool DataManager::executeCellate(BrickGrid& grid, int shot, bool& matched, bool& triggered) {
    reconstructData(grid, false);
    const EmptiedRows rows = checkCancellation(grid, shot, triggered, false);
    matched = !rows.empty();
    if (matched || triggered) ScoreManager::getInstance()->addCombo(false);
    dataMoveDown(grid, systemRowCount(rows));
    commitEmptyCells(grid);

    RulesOutlet* outlet = RulesOutlet::getInstance();
    if (outlet->getSceneType() == RulesOutlet::SCENE_GAME && outlet->getPlayingLayer() != nullptr) {
        outlet->getPlayingLayer()->shootArrive(shot);
    }
    return matched;
}

void DataManager::reconstructData(BrickGrid& grid, bool noMove) {
    if (rowCount < 2 || static_cast<int>(grid.size()) != rowCount) return;
    int lowest = rowCount - 2;
    for (int row = rowCount - 2; row >= 0; --row) {
        auto& cells = grid[static_cast<size_t>(row)];
        for (int col = 0; col < colCount; ++col) {
            BrickData* cell = cells[static_cast<size_t>(col)].get();
            if (cell == nullptr) continue;
            const bool holdsBrick = cell->getColorIndex() != BrickData::COLOR_NONE;
            if (holdsBrick) lowest = row;
            cell->setEffect(false);
            // Rows are visited from the top down, so the brick rises until it hangs under the
            // next brick of its column (or reaches the top row); the bricks below it follow on
            // later passes.
            if (holdsBrick && isEmptyCell(grid[static_cast<size_t>(row + 1)][static_cast<size_t>(col)].get())) {
                int k = row + 1;
                do {
                    BrickData* upper = grid[static_cast<size_t>(k)][static_cast<size_t>(col)].get();
                    BrickData* lower = grid[static_cast<size_t>(k - 1)][static_cast<size_t>(col)].get();
                    if (upper == nullptr || lower == nullptr) break;
                    swapData(*upper, *lower);
                    k += 1;
                } while (k < rowCount &&
                         isEmptyCell(grid[static_cast<size_t>(k)][static_cast<size_t>(col)].get()));
            }
            if (!holdsBrick) cell->setPosition(engine::Vec2::ZERO);
        }
    }
    // Pull the window up until the lowest brick row is the life line's row; no brick moves
    // on screen because the window offset grows by the same number of rows.
    const int lifeRow = calRow(Constant::LIFE_LINE_PY);
    if (lowest - lifeRow > 0 && !noMove) dataMoveDown(grid, lowest - lifeRow);
}

EmptiedRows DataManager::checkCancellation(BrickGrid& grid, int shot, bool& triggered,
                                           bool noMatch) {
    EmptiedRows rows;
    if (static_cast<int>(grid.size()) != rowCount) return rows;
    const float visibleHeight = RulesOutlet::getInstance()->getVisibleHeight();
    const auto& colors = Constant::COLOR_SYSTEM_VECTOR;
    std::vector<RowCol> sweep;

    for (int row = 0; row < rowCount - 1 && !isOutOfScreen(grid, row); ++row) {
        sweep.clear();
        bool found = false;
        bool top = false;
        for (int col = 0; col < colCount; ++col) {
            BrickData* lower = grid[static_cast<size_t>(row)][static_cast<size_t>(col)].get();
            BrickData* upper = grid[static_cast<size_t>(row + 1)][static_cast<size_t>(col)].get();
            if (lower == nullptr || upper == nullptr) continue;
            if (lower->getPosition().y >= visibleHeight || upper->getPosition().y >= visibleHeight) {
                top = true;
                break;
            }
            if (lower->getComeFromBackup() == BrickData::FROM_EMPTY) continue;
            // A match needs a brick of the player's in the pair.
            if (lower->getComeFromBackup() != BrickData::FROM_PLAYER &&
                upper->getComeFromBackup() != BrickData::FROM_PLAYER) {
                continue;
            }
            if (upper->getCancellType() == BrickData::CELL_MULTICOLOR && !noMatch) {
                if (colors.empty()) {
                    ENGINE_ASSERT(false, "no colours in play");
                    continue;
                }
                const size_t colorCount = colors.size();
                if (static_cast<size_t>(std::rand()) % colorCount == 0) {
                    lower->clear();
                    if (upper->getFlag()) continue;
                    found = true;
                    getCancellGrid(row + 1, col, BrickData::CELL_MULTICOLOR, grid, sweep, 1,
                                   triggered, false);
                } else {
                    // Missed: the multicolour cell settles on the colour after the shot's.
                    upper->setCancellType(BrickData::CELL_NONE);
                    const int next = static_cast<int>(
                        static_cast<size_t>(lower->getBackupColorIndex() + 1) % colorCount);
                    upper->setColorIndex(next);
                }
            } else if (upper->getBackupColorIndex() == lower->getBackupColorIndex() &&
                       upper->getBackupColorIndex() != BrickData::COLOR_NONE &&
                       upper->getCancellType() != BrickData::CELL_WHITE && !noMatch) {
                lower->clear();
                if (upper->getFlag()) continue;
                found = true;
                const BrickData::CellType type = upper->getCancellType() == BrickData::CELL_NONE
                                                     ? BrickData::CELL_HORIZONTAL
                                                     : upper->getCancellType();
                getCancellGrid(row + 1, col, type, grid, sweep, 1, triggered, false);
            }
        }
        // Only the lowest row with a match is resolved per step; the rest wait for the chain.
        if (found) {
            dealCancellate(grid, sweep, rows, shot);
            break;
        }
        if (top) break;
    }
    return rows;
}

void DataManager::getCancellGrid(int row, int col, BrickData::CellType type, BrickGrid& grid,
                                 std::vector<RowCol>& sweep, int depth, bool& triggered,
                                 bool fromSkill) {
    if (!inGrid(row, col) || static_cast<int>(grid.size()) != rowCount) return;
    BrickData* cell = grid[static_cast<size_t>(row)][static_cast<size_t>(col)].get();
    if (cell == nullptr) return;
    RulesOutlet* outlet = RulesOutlet::getInstance();
    const float visibleHeight = outlet->getVisibleHeight();
    // Only bricks wholly on screen are cancelled.
    if (cell->getPosition().y >= visibleHeight - Constant::BRICKHEIGHT) return;
    if (cell->getEffect()) return;
    cell->setEffect(true);

    if (type == BrickData::CELL_LIFE) {
        // A life cell survives its first hit as an ordinary brick.
        cell->setCancellType(BrickData::CELL_NONE);
        const engine::Vec2 centre =
            cell->getPosition() + engine::Vec2(Constant::BRICKWIDTH / 2, Constant::BRICKHEIGHT / 2);
        outlet->playGridAnimation("Comp_", centre, 21);
        triggered = true;
        outlet->playAudioEffect(7);
        return;
    }

    cell->clear();
    cell->setTriggeredFrom(type);
    sweep.push_back({row, col});

    // A coin or multicolour cell hit directly (where the match or the skill started) sweeps
    // its row; reached by another sweep it is simply cancelled.
    if (depth == 1 && (type == BrickData::CELL_COIN || type == BrickData::CELL_MULTICOLOR)) {
        type = BrickData::CELL_HORIZONTAL;
    }

    switch (type) {
    case BrickData::CELL_BOMB:
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                const int r = row + dr;
                const int c = col + dc;
                if (!inGrid(r, c)) continue;
                BrickData* next = grid[static_cast<size_t>(r)][static_cast<size_t>(c)].get();
                if (isEmptyCell(next)) continue;
                next->setCellIndex(depth);
                depth += 1;
                getCancellGrid(r, c, next->getCancellType(), grid, sweep, depth, triggered, false);
            }
        }
        triggered = true;
        break;
    case BrickData::CELL_RANDOM: {
        const int picks = fromSkill ? Constant::RANDOM_CANCELL_COUNT - 1
                                    : Constant::RANDOM_CANCELL_COUNT;
        std::vector<BrickData*> candidates;
        getVisibleBrick(grid, candidates);
        for (int made = 0; made < picks && !candidates.empty(); ++made) {
            const size_t k = static_cast<size_t>(std::rand()) % candidates.size();
            BrickData* next = candidates[k];
            depth += 1;
            getCancellGrid(next->getRow(), next->getCol(), next->getCancellType(), grid, sweep,
                           depth, triggered, false);
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
        }
        triggered = true;
        break;
    }
    case BrickData::CELL_VERTICAL:
        for (int r = 0; r < rowCount && !isOutOfScreen(grid, r); ++r) {
            BrickData* next = grid[static_cast<size_t>(r)][static_cast<size_t>(col)].get();
            if (isEmptyCell(next)) continue;
            // The column runs off the top of the screen: stop there without setting anything off.
            if (next->getPosition().y > visibleHeight - Constant::BRICKHEIGHT) return;
            next->setCellIndex(depth);
            depth += 1;
            getCancellGrid(r, col, next->getCancellType(), grid, sweep, depth, triggered, false);
        }
        triggered = true;
        break;
    case BrickData::CELL_HORIZONTAL:
        for (int c = 0; c < colCount; ++c) {
            BrickData* next = grid[static_cast<size_t>(row)][static_cast<size_t>(c)].get();
            if (isEmptyCell(next)) continue;
            next->setCellIndex(depth);
            depth += 1;
            getCancellGrid(row, c, next->getCancellType(), grid, sweep, depth, triggered, false);
        }
        triggered = true;
        break;
    case BrickData::CELL_ICE:
        triggered = true;
        break;
    default:
        break;
    }
}

void DataManager::dealCancellate(BrickGrid& grid, std::vector<RowCol>& sweep, EmptiedRows& rows,
                                 int shot) {
    ScoreManager::getInstance()->doublingBaseIntegral();

    std::vector<CellAttr> attrs;
    attrs.reserve(sweep.size());
    for (const RowCol& place : sweep) {
        const auto& cells = grid[static_cast<size_t>(place.row)];
        const BrickData* cell = cells[static_cast<size_t>(place.col)].get();
        attrs.push_back({cell->getPosition(), cell->getTriggeredFrom(), cell->getCellIndex(),
                         cell->getBackupColorIndex()});

        bool rowEmpty = true;
        bool heldSystemBrick = false;
        for (const auto& other : cells) {
            if (other == nullptr) continue;
            if (other->getColorIndex() != BrickData::COLOR_NONE) rowEmpty = false;
            if (other->getComeFromBackup() == BrickData::FROM_SYSTEM) heldSystemBrick = true;
        }
        if (rowEmpty && rows.find(place.row) == rows.end()) {
            rows.emplace(place.row,
                         heldSystemBrick ? BrickData::FROM_SYSTEM : cell->getComeFromBackup());
        }
    }
    sweep.clear();
    // An earlier list for the shot, not yet shown, stays; this one is dropped.
    cellAttrsByShot.emplace(shot, std::move(attrs));

    for (int row = 0; row < rowCount && !isOutOfScreen(grid, row); ++row) {
        for (const auto& cell : grid[static_cast<size_t>(row)]) {
            if (cell == nullptr) continue;
            cell->setColorIndex(cell->getColorIndex());
            cell->setComeFrom(cell->getComeFrom());
        }
    }
}

void DataManager::specialCancell(BrickGrid& grid, BrickData::CellType type, int row, int col,
                                 bool demo) {
    if (!demo) {
        ScoreManager::getInstance()->addCombo(true);
        reconstructData(grid, false);
    }
    std::vector<BrickData*> bricks;
    getAllCancellBrick(grid, type, row, col, bricks);

    bool triggered = false;
    std::vector<RowCol> sweep;
    if (!bricks.empty()) {
        for (BrickData* brick : bricks) {
            getCancellGrid(brick->getRow(), brick->getCol(), brick->getCancellType(), grid, sweep,
                           1, triggered, true);
        }
    } else {
        getCancellGrid(row, col, type, grid, sweep, 1, triggered, true);
    }

    EmptiedRows rows;
    dealCancellate(grid, sweep, rows, 1);
    if (!demo) dataMoveDown(grid, systemRowCount(rows));
    commitEmptyCells(grid);

    RulesOutlet* outlet = RulesOutlet::getInstance();
    const int scene = outlet->getSceneType();
    if (demo && scene == RulesOutlet::SCENE_BUY_SKILL && outlet->getShopLayer() != nullptr) {
        outlet->getShopLayer()->useSkillCompelet(1);
    } else if (!demo && scene == RulesOutlet::SCENE_GAME && outlet->getPlayingLayer() != nullptr) {
        outlet->getPlayingLayer()->shootArrive(1);
    }
}

void DataManager::getAllCancellBrick(BrickGrid& grid, BrickData::CellType type, int row, int col,
                                     std::vector<BrickData*>& out) {
    if (type != BrickData::CELL_VERTICAL && type != BrickData::CELL_HORIZONTAL &&
        type != BrickData::CELL_TWO_ROWS) {
        return;
    }
    std::vector<BrickData*> visible;
    getVisibleBrick(grid, visible);
    for (BrickData* brick : visible) {
        bool take = false;
        if (type == BrickData::CELL_VERTICAL) take = brick->getCol() == col;
        if (type == BrickData::CELL_HORIZONTAL) take = brick->getRow() == row;
        // The double-row skill passes its second row in the column argument.
        if (type == BrickData::CELL_TWO_ROWS) take = brick->getRow() == row || brick->getRow() == col;
        if (take) out.push_back(brick);
    }
}

void DataManager::commitEmptyCells(BrickGrid& grid) {
    for (int row = 0; row < rowCount && !isOutOfScreen(grid, row); ++row) {
        for (const auto& cell : grid[static_cast<size_t>(row)]) {
            if (cell == nullptr || cell->getColorIndex() != BrickData::COLOR_NONE) continue;
            cell->setColorIndex(BrickData::COLOR_NONE);
            cell->setComeFrom(BrickData::FROM_EMPTY);
        }
    }
}

int DataManager::systemRowCount(const EmptiedRows& rows) {
    int count = 0;
    for (const auto& entry : rows) {
        if (entry.second == BrickData::FROM_SYSTEM) ++count;
    }
    return count;
}
