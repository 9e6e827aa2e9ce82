#include "GridFixture.h"

#include "data/Constant.h"
#include "manager/ScoreManager.h"
#include "manager/SkillManager.h"

#include <cstdlib>
#include <sstream>

namespace rulestest {
namespace {

BrickData::CellType kindFromLetter(char letter) {
    switch (letter) {
    case 'c': return BrickData::CELL_COIN;
    case 'b': return BrickData::CELL_BOMB;
    case 'r': return BrickData::CELL_RANDOM;
    case 'v': return BrickData::CELL_VERTICAL;
    case 'h': return BrickData::CELL_HORIZONTAL;
    case 'i': return BrickData::CELL_ICE;
    case 'l': return BrickData::CELL_LIFE;
    case 'm': return BrickData::CELL_MULTICOLOR;
    case 'w': return BrickData::CELL_WHITE;
    default: ADD_FAILURE() << "unknown kind " << letter; return BrickData::CELL_NONE;
    }
}

char letterFromKind(BrickData::CellType kind) {
    switch (kind) {
    case BrickData::CELL_COIN: return 'c';
    case BrickData::CELL_BOMB: return 'b';
    case BrickData::CELL_RANDOM: return 'r';
    case BrickData::CELL_VERTICAL: return 'v';
    case BrickData::CELL_HORIZONTAL: return 'h';
    case BrickData::CELL_ICE: return 'i';
    case BrickData::CELL_LIFE: return 'l';
    case BrickData::CELL_MULTICOLOR: return 'm';
    case BrickData::CELL_WHITE: return 'w';
    default: return '?';
    }
}

void fillFromToken(BrickData& cell, const std::string& token) {
    if (token == ".") {
        cell.setColorIndex(BrickData::COLOR_NONE);
        cell.setComeFrom(BrickData::FROM_EMPTY);
        return;
    }
    const int color = token[0] - '0';
    const bool player = token.back() == '*';
    const bool hasKind = token.size() > (player ? 2u : 1u);
    if (player) {
        cell.initWithColor(color);
        cell.setComeFrom(BrickData::FROM_PLAYER);
    } else {
        cell.setColorIndex(color);
        cell.setComeFrom(BrickData::FROM_SYSTEM);
        cell.setCancellType(BrickData::CELL_NONE);
    }
    if (hasKind) cell.setCancellType(kindFromLetter(token[1]));
}

} // namespace

std::string describeCell(const BrickData& cell) {
    if (cell.getColorIndex() == BrickData::COLOR_NONE) return ".";
    std::string token(1, static_cast<char>('0' + cell.getColorIndex()));
    const bool player = cell.getComeFrom() == BrickData::FROM_PLAYER;
    const BrickData::CellType kind = cell.getCancellType();
    if (kind != BrickData::CELL_NONE && !(player && kind == BrickData::CELL_HORIZONTAL)) {
        token += letterFromKind(kind);
    }
    if (player) token += '*';
    return token;
}

void RulesTest::useColors(int count) {
    Constant::COLOR_SYSTEM_VECTOR.clear();
    Constant::COLOR_PLAYER_VECTOR.clear();
    for (int color = count - 1; color >= 0; --color) {
        Constant::COLOR_SYSTEM_VECTOR.push_back(static_cast<BrickData::ColorType>(color));
        Constant::COLOR_PLAYER_VECTOR.push_back(static_cast<BrickData::ColorType>(color));
    }
}

void RulesTest::SetUp() {
    DataManager::destroyGameSceneDM();
    DataManager::destroyBuySceneDM();
    ScoreManager::destory();
    SkillManager::destory();

    Constant::BRICKWIDTH = 122.5f;
    Constant::BRICKHEIGHT = 70.0f;
    Constant::EDGE_WIDTH = 10.0f;
    Constant::GAP_WIDTH = 10.0f;
    Constant::GAP_HEIGHT = 5.0f;
    Constant::INIT_COL = 4;
    Constant::LIFE_LINE_PY = 0.0f;
    Constant::BASE_LEVEL = 0;
    Constant::FALL_SPEED = 50.0f;
    Constant::FALL_SPEED_DEFAULT = 50.0f;
    Constant::isRollBack = false;
    useColors(8);
    std::srand(1);

    stages.add(0, 8, 50);
    RulesOutlet* outlet = RulesOutlet::getInstance();
    outlet->reset();
    outlet->setSceneType(RulesOutlet::SCENE_GAME);
    outlet->setVisibleHeight(960.0f);
    outlet->setStageTable(&stages);
    outlet->setEffects(&effects);
    outlet->setPlayerData(&player);
    outlet->setSkillBar(&skillBar);
    outlet->setEnergyBar(&energyBar);
    outlet->setPlayingLayer(&playingLayer);
    outlet->setShopLayer(&shopLayer);
    playingLayer.chaining = true;
    dm = DataManager::getGameScenInstance();
}

void RulesTest::TearDown() {
    DataManager::destroyGameSceneDM();
    DataManager::destroyBuySceneDM();
    ScoreManager::destory();
    SkillManager::destory();
    RulesOutlet::getInstance()->reset();
}

DataManager* RulesTest::loadGrid(const std::vector<std::string>& rowsTopFirst, int lifeRow) {
    const int rows = static_cast<int>(rowsTopFirst.size());
    std::vector<std::vector<std::string>> tokens;
    for (const std::string& line : rowsTopFirst) {
        std::istringstream in(line);
        std::vector<std::string> rowTokens;
        for (std::string token; in >> token;) rowTokens.push_back(token);
        tokens.push_back(rowTokens);
    }
    const int cols = static_cast<int>(tokens.front().size());
    dm->setRowCount(rows);
    dm->setColCount(cols);
    Constant::LIFE_LINE_PY =
        static_cast<float>(lifeRow < 0 ? rows : lifeRow) * (Constant::BRICKHEIGHT + Constant::GAP_HEIGHT);

    for (BrickGrid* grid : {&dm->getBrickActualData(), &dm->getBrickDrawData()}) {
        grid->clear();
        grid->resize(static_cast<size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            const auto& rowTokens = tokens[static_cast<size_t>(rows - 1 - row)];
            EXPECT_EQ(static_cast<int>(rowTokens.size()), cols) << "row " << row;
            for (int col = 0; col < cols; ++col) {
                auto record = std::make_unique<BrickData>();
                fillFromToken(*record, rowTokens[static_cast<size_t>(col)]);
                (*grid)[static_cast<size_t>(row)].push_back(std::move(record));
            }
        }
    }
    redrawPositions(dm);
    return dm;
}

std::vector<std::string> RulesTest::dumpGrid() const {
    std::vector<std::string> lines;
    const BrickGrid& grid = dm->getBrickActualData();
    for (int row = dm->getRowCount() - 1; row >= 0; --row) {
        std::string line;
        for (int col = 0; col < dm->getColCount(); ++col) {
            if (col > 0) line += ' ';
            line += describeCell(*grid[static_cast<size_t>(row)][static_cast<size_t>(col)]);
        }
        lines.push_back(line);
    }
    return lines;
}

int RulesTest::shoot(int col, int color) {
    redrawPositions(dm);
    const engine::Vec2 landing = dm->findEmptyPlace(col);
    const int shot = dm->getShootIndex();
    dm->insertBrickData(static_cast<int>(landing.x), col, color, dm->getBrickActualData(), shot);
    playingLayer.runPendingSteps(dm);
    return shot;
}

void RulesTest::freshModel() {
    DataManager::destroyGameSceneDM();
    dm = DataManager::getGameScenInstance();
}

BrickData& RulesTest::cell(int row, int col) const {
    return *dm->getBrickActualData()[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

} // namespace rulestest
