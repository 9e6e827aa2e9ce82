#include "GridFixture.h"

#include "data/Constant.h"
#include "manager/GameState.h"

#include <cstdlib>
#include <sstream>

namespace rulestest {

void RulesTest::useColors(int count) {
    // These vectors are static, so colours from an earlier test would stay in play if they were
    // not emptied first.
    Constant::COLOR_SYSTEM_VECTOR.clear();
    Constant::COLOR_PLAYER_VECTOR.clear();
    for (int color = count - 1; color >= 0; --color) {
        Constant::COLOR_SYSTEM_VECTOR.push_back(static_cast<BrickData::ColorType>(color));
        Constant::COLOR_PLAYER_VECTOR.push_back(static_cast<BrickData::ColorType>(color));
    }
}

void RulesTest::SetUp() {
    GameState::get().reset();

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
    // A fixed seed makes random picks repeat from run to run.
    std::srand(1);

    // This stage starts at level 0, so a level that rises during a test still finds eight colours.
    stages.add(0, 8, 50);
    RulesOutlet* outlet = RulesOutlet::getInstance();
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

void RulesTest::TearDown() { GameState::get().reset(); }

DataManager* RulesTest::loadGrid(const std::vector<std::string>& rowsTopFirst, int lifeRow) {
    const int rows = static_cast<int>(rowsTopFirst.size());
    std::vector<std::vector<std::string>> tokens;
    for (const std::string& line : rowsTopFirst) {
        std::istringstream in(line);
        std::vector<std::string> rowTokens;
        for (std::string token; in >> token;) rowTokens.push_back(token);
        tokens.push_back(rowTokens);
    }
    // The first line sets the width, so the text needs at least one line.
    const int cols = static_cast<int>(tokens.front().size());
    dm->setRowCount(rows);
    dm->setColCount(cols);
    // By default the line lies one row above the top row: four rows give 4 * (70 + 5) = 300, while
    // row 3 starts at 225.
    Constant::LIFE_LINE_PY =
        static_cast<float>(lifeRow < 0 ? rows : lifeRow) * (Constant::BRICKHEIGHT + Constant::GAP_HEIGHT);

    for (BrickGrid* grid : {&dm->getBrickActualData(), &dm->getBrickDrawData()}) {
        grid->clear();
        grid->resize(static_cast<size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            // Row 0 is the last line of text: of four lines, row 0 reads tokens[3] and row 3 reads
            // tokens[0].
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
    // findEmptyPlace returns the row in x, so landing.x is passed as the row.
    dm->insertBrickData(static_cast<int>(landing.x), col, color, dm->getBrickActualData(), shot);
    playingLayer.runPendingSteps(dm);
    return shot;
}

void RulesTest::freshModel() {
    DataManager::destroyGameSceneDM();
    // The old pointer and any reference got from cell() are dead after the destroy call.
    dm = DataManager::getGameScenInstance();
}

BrickData& RulesTest::cell(int row, int col) const {
    return *dm->getBrickActualData()[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

} // namespace rulestest
