// The grid model: geometry, the stage's special-cell odds, filling and refilling, the window
// move and the level rise.

#include "GridFixture.h"

#include "data/Constant.h"
#include "platform/GameRandom.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "support/AssertionLines.h"

#include <gtest/gtest.h>

namespace rulestest {
namespace {

using GridModel = RulesTest;

// The colours convert one by one to plain ints through the vector's range constructor, so a test
// can compare them with a literal list and a failure prints numbers.
std::vector<int> asInts(const std::vector<BrickData::ColorType>& colors) {
    return {colors.begin(), colors.end()};
}

TEST_F(GridModel, ColumnsAndRowsFromScreenPoints) {
    loadGrid({". . . .", ". . . ."});
    struct Case {
        float x;
        int col;
    };
    // Column c starts at 10 + 132.5 c; the gap right of a column belongs to it, and a touch
    // left of column 0's edge still gives column 0.
    for (const Case& c : {Case{5, 0}, Case{10, 0}, Case{135, 0}, Case{142.4f, 0}, Case{142.6f, 1},
                          Case{407.5f, 3}, Case{539, 3}}) {
        // The column step is 132.5, so column 1 starts at 142.5: 142.4 still gives 0 and 142.6
        // gives 1. At 539, (539 - 10) / 132.5 is just under 4, which leaves column 3.
        EXPECT_EQ(dm->calCol(c.x), c.col) << c.x;
    }
    // Rows are 75 apart and start at 0 with no margin: 640 / 75 is 8.53, so row 8. The edge at 75
    // already belongs to row 1.
    EXPECT_EQ(dm->calRow(640), 8);
    EXPECT_EQ(dm->calRow(74.9f), 0);
    EXPECT_EQ(dm->calRow(75), 1);
}

TEST_F(GridModel, PositionsFollowTheWindowAndTheSinking) {
    loadGrid({". . . .", ". . . .", ". . . ."});
    dm->addCellationRow(3);
    Constant::FALL_SPEED = 40;
    EXPECT_FLOAT_EQ(dm->addTotalTime(0.5f), 20);
    // The window has moved 3 rows, so row 2 is drawn as row 5 at 375, and the 20 sunk so far is
    // taken off, giving 355. Setting either flag leaves out both the window and the sinking, so y
    // is the plain 2 x 75 = 150.
    EXPECT_EQ(dm->calPosition(2, 1, false, false), engine::Vec2(142.5f, 5 * 75 - 20));
    EXPECT_EQ(dm->calPosition(2, 1, true, false), engine::Vec2(142.5f, 150));
    EXPECT_EQ(dm->calPosition(2, 1, false, true), engine::Vec2(142.5f, 150));
    EXPECT_FLOAT_EQ(dm->addTotalTime(-0.25f), 10) << "a negative time lifts the grid";
}

TEST_F(GridModel, OutOfRangeGeometryLogsAndCarriesOn) {
    loadGrid({". . . .", ". . . ."});
    testsupport::ExpectAssertionLines expectedAssertion;
    engine::ScopedLogCapture log;
    // With two rows loaded, row 2 is the first index past the end. The position is still worked
    // out from the row number, 2 x 75, after the message is logged.
    EXPECT_EQ(dm->calPosition(2, 0, true, false), engine::Vec2(10, 150));
    EXPECT_TRUE(log.contains("row col out of range"));
    log.clear();
    // A size equal to minus its gap makes the column and row steps 0, which leaves nothing to
    // divide by. Both lookups must then log and answer 0. The log was cleared above, so the
    // message found below comes from these calls.
    Constant::BRICKWIDTH = -Constant::GAP_WIDTH;
    Constant::BRICKHEIGHT = -Constant::GAP_HEIGHT;
    EXPECT_EQ(dm->calCol(100), 0);
    EXPECT_EQ(dm->calRow(100), 0);
    EXPECT_TRUE(log.contains("Assert failed: error"));
}

TEST_F(GridModel, StageWeightsBecomeRunningTotalsByCellKind) {
    // Stage columns coin (index 0) and bomb (index 2) at 100 each: index 2 weights the random cell.
    stages.add(5, 8, 50, {100, 0, 100, 0, 0, 0, 0, 0, 0});
    const SpecialWeights weights = dm->specialWeights(5);
    // Each pair holds a weight's index and the sum of the weights so far; indexes with weight 0
    // get no pair. Here 100 and 100 become totals of 100 and 200.
    EXPECT_EQ(weights, (SpecialWeights{{0, 100}, {2, 200}}));
    struct Case {
        int draw;
        BrickData::CellType kind;
    };
    // A draw takes the first kind whose total is not less than it, so a draw equal to a total
    // still belongs to that kind: 100 is a coin, 101 the random cell. Draws past the last total,
    // here from 201 up, give a plain brick.
    for (const Case& c : {Case{0, BrickData::CELL_COIN}, Case{100, BrickData::CELL_COIN},
                          Case{101, BrickData::CELL_RANDOM}, Case{200, BrickData::CELL_RANDOM},
                          Case{201, BrickData::CELL_NONE}, Case{9999, BrickData::CELL_NONE}}) {
        EXPECT_EQ(DataManager::drawCellType(weights, c.draw), c.kind) << c.draw;
    }
    EXPECT_TRUE(dm->specialWeights(0).empty()) << "all nine weights 0";
    EXPECT_EQ(DataManager::drawCellType({}, 0), BrickData::CELL_NONE);
}

TEST_F(GridModel, FillingACell) {
    loadGrid({". . . .", ". . . .", ". . . ."}, 1);
    BrickGrid& grid = dm->getBrickActualData();
    BrickData* before = grid[2][1].get();
    // A single total of 10000 lies above even a draw of 9999, so the coin result below does not
    // depend on chance.
    const SpecialWeights everyCellACoin{{0, 10000}};

    BrickData* filled = dm->createSystemBrick(grid, 2, 1, everyCellACoin, 5, BrickData::CELL_ICE, false);
    EXPECT_EQ(filled, before) << "the record is reused";
    EXPECT_EQ(describeCell(*filled), "5i");
    EXPECT_EQ(filled->getComeFromBackup(), BrickData::FROM_SYSTEM);

    // Colour -1 asks for a random colour, so the first character is unpredictable and is cut off;
    // only the kind letter is compared.
    EXPECT_EQ(describeCell(*dm->createSystemBrick(grid, 2, 1, everyCellACoin, -1,
                                                  BrickData::CELL_NONE, false))
                  .substr(1),
              "c")
        << "a random brick draws its kind from the weights";
    EXPECT_EQ(dm->createSystemBrick(grid, 2, 1, everyCellACoin, -1, BrickData::CELL_NONE, true)
                  ->getCancellType(),
              BrickData::CELL_NONE)
        << "no specials";
    // Row 0 lies under the life line at row 1, and that outweighs the colour and the kind passed
    // in: the cell is left empty.
    EXPECT_EQ(describeCell(*dm->createSystemBrick(grid, 0, 1, everyCellACoin, 5,
                                                  BrickData::CELL_ICE, false)),
              ".")
        << "below the life line";

    grid[1][3].reset();
    BrickData* made = dm->createSystemBrick(grid, 1, 3, {}, 2, BrickData::CELL_NONE, false);
    EXPECT_EQ(grid[1][3].get(), made) << "a missing record is made and stored";
}

TEST_F(GridModel, PlayingGridStartsEmptyBelowTheLifeLineAndBothGridsAgree) {
    stages.add(0, 8, 50, {300, 0, 300, 300, 0, 0, 300, 0, 0});
    dm->setRowCount(22);
    // 640 / 75 puts the life line in row 8, hence the split at row 8 in the loops below.
    Constant::LIFE_LINE_PY = 640;
    dm->initBrickData(false);
    int specials = 0;
    for (int row = 0; row < 22; ++row) {
        for (int col = 0; col < 4; ++col) {
            const BrickData& actual = *dm->getBrickActualData()[row][col];
            const BrickData& drawn = *dm->getBrickDrawData()[row][col];
            EXPECT_EQ(describeCell(actual), describeCell(drawn)) << row << "," << col;
            if (row < 8) {
                EXPECT_EQ(actual.getColorIndex(), -1) << row;
            } else {
                EXPECT_NE(actual.getColorIndex(), -1) << row;
                EXPECT_EQ(actual.getComeFrom(), BrickData::FROM_SYSTEM);
                if (actual.getCancellType() != BrickData::CELL_NONE) ++specials;
            }
        }
    }
    EXPECT_GT(specials, 0);

    // The stage's weights are still in force and the same grid is filled again, so the flag alone
    // accounts for the missing specials.
    dm->initBrickData(true);
    for (int row = 8; row < 22; ++row) {
        for (int col = 0; col < 4; ++col) {
            EXPECT_EQ(dm->getBrickActualData()[row][col]->getCancellType(), BrickData::CELL_NONE);
        }
    }
}

TEST_F(GridModel, MovingTheWindowKeepsEveryBrickOnItsScreenPlace) {
    loadGrid({"0 1 2 3", "1 2 3 4", "2 3 4 5", "3 4 5 6", "4 5 6 7", "5 6 7 0"}, 0);
    std::vector<engine::Vec2> oldPositions;
    // Taken before the move, since the rows are renumbered by it. Old rows 2 to 5 are the ones
    // that survive a move of 2; entry 0 belongs to old row 2.
    for (int row = 2; row < 6; ++row) oldPositions.push_back(dm->calPosition(row, 2, false, false));

    dm->dataMoveDown(dm->getBrickActualData(), 2);
    EXPECT_EQ(dm->getCellationRow(), 2);
    // The dump lists the highest row first, so rows[2] is grid row 3, which now holds what was row
    // 5. The two lowest rows have dropped out, and entries 0 and 1 are the refilled rows 5 and 4.
    const auto rows = dumpGrid();
    EXPECT_EQ(rows[2], "0 1 2 3");
    EXPECT_EQ(rows[3], "1 2 3 4");
    EXPECT_EQ(rows[4], "2 3 4 5");
    EXPECT_EQ(rows[5], "3 4 5 6");
    for (int row = 4; row < 6; ++row) {
        for (int col = 0; col < 4; ++col) {
            EXPECT_EQ(cell(row, col).getComeFrom(), BrickData::FROM_SYSTEM) << "fresh row " << row;
        }
    }
    for (int row = 0; row < 4; ++row) {
        // New row r is old row r + 2. Its index fell by 2 while the window count rose by 2, so the
        // sum that sets y is unchanged: new row 0 is still drawn at 150.
        EXPECT_EQ(dm->calPosition(row, 2, false, false), oldPositions[static_cast<size_t>(row)]);
    }

    const auto unchanged = dumpGrid();
    dm->dataMoveDown(dm->getBrickActualData(), 0);
    EXPECT_EQ(dumpGrid(), unchanged);
    EXPECT_EQ(dm->getCellationRow(), 2);
}

TEST_F(GridModel, LevelRiseSetsColoursAndSpeedsFromTheStages) {
    stages.stages.clear();
    stages.add(0, 3, 40);
    stages.add(10, 5, 60);
    stages.add(20, 0, 70);
    stages.add(30, 9, 80);
    Constant::LIFE_LINE_PY = 640; // four rows between the life line and the top: players lag 5 levels
    using Colors = std::vector<int>;

    // Starting one level short makes the rise land exactly on 10, which shows that a stage applies
    // from its own first level. The system colours use that stage's count of 5, while the players'
    // level is 10 - 5 = 5 and still falls in the first stage with 3.
    dm->setCurrLevel(9);
    dm->addLevel();
    EXPECT_EQ(dm->getCurrLevel(), 10);
    EXPECT_EQ(asInts(Constant::COLOR_SYSTEM_VECTOR), (Colors{4, 3, 2, 1, 0}));
    EXPECT_EQ(asInts(Constant::COLOR_PLAYER_VECTOR), (Colors{2, 1, 0})) << "stage of level 5";
    EXPECT_EQ(Constant::FALL_SPEED, 60);
    EXPECT_EQ(Constant::FALL_SPEED_DEFAULT, 60);

    dm->setCurrLevel(19);
    dm->addLevel();
    EXPECT_TRUE(Constant::COLOR_SYSTEM_VECTOR.empty()) << "colour count 0";
    // Level 30 has a colour count of 9. Like 0, it yields an empty list instead of being cut to a
    // usable number.
    dm->setCurrLevel(29);
    dm->addLevel();
    EXPECT_TRUE(Constant::COLOR_SYSTEM_VECTOR.empty()) << "colour count 9";
    EXPECT_TRUE(Constant::COLOR_PLAYER_VECTOR.empty()) << "stage of level 25, colour count 0";

    Constant::BASE_LEVEL = 0;
    dm->setCurrLevel(136);
    // A speed that no stage uses, so that the 80 read afterwards can only have been set by this
    // call, even though the level itself does not rise.
    Constant::FALL_SPEED = 1;
    dm->addLevel();
    EXPECT_EQ(dm->getCurrLevel(), 136) << "capped at the level base + 136";
    EXPECT_EQ(Constant::FALL_SPEED, 80) << "the stage is still applied";

    Constant::BASE_LEVEL = 8;
    dm->setCurrLevel(9);
    dm->addLevel();
    EXPECT_EQ(asInts(Constant::COLOR_PLAYER_VECTOR), (Colors{2, 1, 0}))
        << "the player's level is at least the level base + 1";
}

TEST_F(GridModel, LandingCellIsUnderTheLowestBrick) {
    loadGrid({"0 1 2 3", "1 . 3 4", ". . 4 5", ". . . 6"});
    // The result carries the row in x and the column in y. Column 0 has bricks in rows 3 and 2, so
    // the landing row is 1; a full column gives 0 - 1 = -1, which callers must test before using
    // it as an index.
    EXPECT_EQ(dm->findEmptyPlace(0), engine::Vec2(1, 0));
    EXPECT_EQ(dm->findEmptyPlace(1), engine::Vec2(2, 1));
    EXPECT_EQ(dm->findEmptyPlace(2), engine::Vec2(0, 2));
    EXPECT_EQ(dm->findEmptyPlace(3), engine::Vec2(-1, 3)) << "full column";
    testsupport::ExpectAssertionLines expectedAssertion;
    engine::ScopedLogCapture log;
    EXPECT_EQ(dm->findEmptyPlace(4).x, -1) << "no such column";
    EXPECT_TRUE(log.contains("column out of range"));
}

TEST_F(GridModel, VisibleBricksStopAtTheFirstBrickNotWhollyOnScreen) {
    loadGrid({"7 7 7 7", "6 6 6 6", "5 . 5 5", ". . 4 ."});
    RulesOutlet::getInstance()->setVisibleHeight(219); // row 2 (y 150..220) is not wholly visible
    std::vector<BrickData*> visible;
    dm->getVisibleBrick(dm->getBrickActualData(), visible);
    // Row 0 gives one brick and row 1 three, with empty cells skipped, in order from the lowest
    // row up and from left to right. The assertion ends the test on a wrong count, before the
    // indexing below could run past the end.
    ASSERT_EQ(visible.size(), 4u);
    EXPECT_EQ(visible[0]->getRow(), 0);
    EXPECT_EQ(visible[0]->getCol(), 2);
    EXPECT_EQ(visible[1]->getRow(), 1);
    EXPECT_EQ(visible[1]->getCol(), 0);
    EXPECT_EQ(visible[3]->getCol(), 3);

    BrickGrid& grid = dm->getBrickActualData();
    EXPECT_FALSE(dm->isOutOfScreen(grid, 3)) << "y 225 is not above 219 + 4 x 70";
    dm->addCellationRow(4);
    // The positions are redrawn after the window move so that the records agree with it: row 3 now
    // stands at (3 + 4) x 75 = 525, against the limit of 219 + 280 = 499.
    redrawPositions(dm);
    EXPECT_TRUE(dm->isOutOfScreen(grid, 3)) << "y 525 is above 499";
    grid[3][0].reset();
    EXPECT_FALSE(dm->isOutOfScreen(grid, 3)) << "no column-0 record";
}

} // namespace
} // namespace rulestest

namespace rulestest {
namespace {

TEST_F(GridModel, RandomNumbersAreSeededFromTheEngineClock) {
    // The fraction .75 tells cutting off from rounding: rounding would seed with a number one
    // higher than the one used below.
    engine::ScopedManualClock clock(1'766'000'123.75);
    DataManager::seedRandomFromClock(SeedRead::DEAL);
    const int first = gameRand();
    // Seeding again restarts the sequence, so the next number must equal the first one drawn after
    // the clock seed.
    gameSrand(1'766'000'123u);
    EXPECT_EQ(first, gameRand()) << "seeded with the whole seconds of the engine clock";
}

TEST_F(GridModel, VisibleHeightCanFollowItsOwner) {
    RulesOutlet* outlet = RulesOutlet::getInstance();
    outlet->setVisibleHeightSource([] { return 800.0f; });
    EXPECT_EQ(outlet->getVisibleHeight(), 800.0f);
    // The reset drops the source as well as the value; otherwise the height would still read 800.
    outlet->reset();
    EXPECT_EQ(outlet->getVisibleHeight(), 960.0f);
}

} // namespace
} // namespace rulestest
