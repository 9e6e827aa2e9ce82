// Matching and cancellation on small hand-drawn grids: what a shot cancels, what each special
// cell reached by a sweep sets off, how steps are recorded, and whole chains.

#include "GridFixture.h"

#include "data/Constant.h"
#include "manager/ScoreManager.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <utility>

namespace rulestest {
namespace {

using Cancellation = RulesTest;

// Keeps the recorded order, so a test can check place by place what set each cell off; -1 marks a
// cell that was merely swept.
std::vector<int> triggeredKinds(const std::vector<CellAttr>& cells) {
    std::vector<int> kinds;
    for (const CellAttr& cell : cells) kinds.push_back(cell.triggeredFrom);
    return kinds;
}

std::vector<int> colours(const std::vector<CellAttr>& cells) {
    std::vector<int> result;
    for (const CellAttr& cell : cells) result.push_back(cell.colorIndex);
    return result;
}

TEST_F(Cancellation, CompactionClosesEveryGapAndPullsTheWindowToTheLifeLine) {
    const std::vector<std::string> grid = {"0 1 2 3", ". 2 3 4", "1 . 4 .", ". 3 . .",
                                           ". . . .", ". . . .", ". . . .", ". . . ."};
    // Life row 2 puts the line at 2 * 75 = 150, two rows below the lowest brick in row 4, which
    // gives the second half of the test a distance to pull.
    loadGrid(grid, 2);
    // This brick has gaps above it and moves from row 4 to row 5, so the mark is looked for there
    // afterwards.
    cell(4, 1).setEffect(true);
    dm->reconstructData(dm->getBrickActualData(), true);
    EXPECT_EQ(dumpGrid(), (std::vector<std::string>{"0 1 2 3", "1 2 3 4", ". 3 4 .", ". . . .",
                                                    ". . . .", ". . . .", ". . . .", ". . . ."}));
    EXPECT_EQ(dm->getCellationRow(), 0) << "noMove";
    EXPECT_EQ(cell(3, 0).getPosition(), engine::Vec2(0, 0)) << "empty cells lose their place";
    EXPECT_FALSE(cell(5, 1).getEffect()) << "the moved brick's sweep mark is cleared";

    freshModel();
    loadGrid(grid, 2);
    dm->reconstructData(dm->getBrickActualData(), false);
    // The lowest brick was in row 4 before it moved up, so the window moves 4 - 2 = 2 rows.
    EXPECT_EQ(dm->getCellationRow(), 2);
    // Moving the window by 2 lowers each brick's row number by 2: the old top row 7 is now row 5,
    // the third line of the dump.
    const auto rows = dumpGrid();
    EXPECT_EQ(rows[2], "0 1 2 3");
    EXPECT_EQ(rows[3], "1 2 3 4");
    EXPECT_EQ(rows[4], ". 3 4 .");
    // Rows 6 and 7 entered at the top and were filled with new bricks. Their origin is checked,
    // not their colours.
    for (int row = 6; row < 8; ++row) {
        for (int col = 0; col < 4; ++col) {
            EXPECT_EQ(cell(row, col).getComeFrom(), BrickData::FROM_SYSTEM) << "fresh top row " << row;
        }
    }
}

TEST_F(Cancellation, ShotUnderAnotherColourSetsNothingOff) {
    loadGrid({"0 1 2 3", "1 2 3 4", ". . . .", ". . . ."});
    // Two combos are counted first, so the 0 checked below is a reset and not the starting value.
    ScoreManager::getInstance()->addCombo(false);
    ScoreManager::getInstance()->addCombo(false);
    shoot(0, 5);
    EXPECT_EQ(ScoreManager::getInstance()->getCombo(), 0) << "combo reset";
    EXPECT_EQ(effects.countSound(8), 1);
    EXPECT_EQ(dm->getCurrLevel(), 0);
    // A miss still hands the layer one step with nothing recorded, which is how the layer learns
    // that the chain is over.
    ASSERT_EQ(playingLayer.steps.size(), 1u);
    EXPECT_FALSE(playingLayer.steps[0].recorded);
    EXPECT_EQ(playingLayer.chainsEnded, 1);
    EXPECT_EQ(dumpGrid()[2], "5* . . .");
}

TEST_F(Cancellation, PlayerBrickUnderItsColourCancelsTheUpperRow) {
    loadGrid({"0 1 2 3", "5 2 3 4", ". . . .", ". . . ."});
    shoot(0, 5);
    ASSERT_GE(playingLayer.steps.size(), 1u);
    const auto& cells = playingLayer.steps[0].cells;
    ASSERT_EQ(cells.size(), 4u);
    // The matched cell comes first and carries the kind that swept the row; the three cells swept
    // with it carry -1.
    EXPECT_EQ(triggeredKinds(cells), (std::vector<int>{4, -1, -1, -1}));
    EXPECT_EQ(colours(cells), (std::vector<int>{5, 2, 3, 4}));
    // Column 0 starts at the edge width of 10, and row 2 at 2 * 75 = 150.
    EXPECT_EQ(cells[0].position, engine::Vec2(10, 150));
    EXPECT_EQ(cells[1].cellIndex, 1);
    EXPECT_EQ(cells[3].cellIndex, 3);
    EXPECT_EQ(dm->getCellationRow(), 1) << "a grid row was emptied: the window moves up one row";
    EXPECT_EQ(dm->getCurrLevel(), 1) << "the level rises once";
    // The shot brick is gone too, although it is not among the four recorded cells. It earns
    // nothing: the score below is 4 * 10.
    EXPECT_EQ(dumpGrid(), (std::vector<std::string>{"0 1 2 3", ". . . .", ". . . .", ". . . ."}));
    EXPECT_EQ(ScoreManager::getInstance()->getScore(), 40);
    EXPECT_EQ(effects.countSound(8), 0);
}

TEST_F(Cancellation, WhiteBrickNeverMatches) {
    // The white brick has the shot's own colour 5, so its kind is the one thing that can prevent
    // the match.
    loadGrid({"0 1 2 3", "5w 2 3 4", ". . . .", ". . . ."});
    shoot(0, 5);
    EXPECT_FALSE(playingLayer.steps.at(0).recorded);
    EXPECT_EQ(effects.countSound(8), 1);
    EXPECT_EQ(dumpGrid()[1], "5w 2 3 4");
}

TEST_F(Cancellation, RowOfPlayerBricksOnlyRaisesTheLevelWithoutMovingTheWindow) {
    loadGrid({"0 1 2 3", "4 5 6 7", "3* 3* . .", ". . . ."});
    shoot(0, 3);
    ASSERT_EQ(playingLayer.steps.at(0).cells.size(), 2u);
    // Row 1 held nothing but bricks the player had shot. Clearing it raises the level but does not
    // count as a grid row, so the window stays, unlike after a cleared row of grid bricks.
    EXPECT_EQ(dm->getCellationRow(), 0);
    EXPECT_EQ(dm->getCurrLevel(), 1);
}

TEST_F(Cancellation, MulticolourCellMatchesOneTimeInThreeWithThreeColours) {
    useColors(3);
    stages.add(0, 3, 50); // a match raises the level, which must keep three colours in play
    std::srand(20240);
    int matches = 0;
    const int trials = 3000;
    for (int trial = 0; trial < trials; ++trial) {
        // Steps and model start afresh in each trial, so steps.at(0) belongs to this shot and the
        // level is back at its start.
        playingLayer.steps.clear();
        freshModel();
        loadGrid({"0 1 2 0", "1m 2 0 1", ". . . ."});
        shoot(0, 2);
        const auto& first = playingLayer.steps.at(0);
        if (first.recorded) {
            ++matches;
            ASSERT_EQ(first.cells.size(), 4u) << "a multicolour cell hit directly sweeps its row";
            ASSERT_EQ(first.cells[0].triggeredFrom, BrickData::CELL_MULTICOLOR);
        } else {
            // Missed: an ordinary brick of the colour after the player's, (2 + 1) mod 3.
            ASSERT_EQ(dumpGrid()[1], "0 2 0 1");
            ASSERT_EQ(dumpGrid()[2], "2* . . .");
        }
    }
    // 3000 trials at one in three give 1000 matches with a standard deviation of about 26, so 130
    // allows roughly five deviations.
    EXPECT_NEAR(matches, trials / 3, 130);
}

TEST_F(Cancellation, LifeCellSurvivesItsFirstHitAndFallsToTheSecond) {
    loadGrid({"0 1 2 3", "5 6l 3 4", ". . . .", ". . . ."});
    shoot(0, 5);
    const auto& cells = playingLayer.steps.at(0).cells;
    EXPECT_EQ(cells.size(), 3u) << "the life cell is not recorded";
    EXPECT_EQ(dumpGrid()[1], ". 6 . .") << "it stays as an ordinary brick";
    ASSERT_EQ(effects.animations.size(), 1u);
    EXPECT_EQ(effects.animations[0].name, "Comp_");
    // Column 1 starts at 10 + 122.5 + 10 = 142.5 and row 2 at 150; half a brick of 122.5 x 70 is
    // added to reach the centre.
    EXPECT_EQ(effects.animations[0].centre, engine::Vec2(142.5f + 61.25f, 150 + 35));
    EXPECT_EQ(effects.animations[0].z, 21);
    EXPECT_EQ(effects.countSound(7), 1);
    EXPECT_EQ(dm->getCurrLevel(), 0) << "the row is not empty";

    playingLayer.steps.clear();
    // The former life cell is now the only brick in row 2. It is recorded like any other, no
    // second animation plays, and the emptied row raises the level.
    shoot(1, 6);
    ASSERT_EQ(playingLayer.steps.at(0).cells.size(), 1u);
    EXPECT_EQ(playingLayer.steps[0].cells[0].colorIndex, 6);
    EXPECT_EQ(effects.animations.size(), 1u);
    EXPECT_EQ(dm->getCurrLevel(), 1);
}

TEST_F(Cancellation, BombInTheCornerSweepsOnlyItsInGridNeighbours) {
    loadGrid({"0 1 2 3", "4 5 6 7", "1b 2 3 4"});
    std::vector<RowCol> sweep;
    bool triggered = false;
    dm->getCancellGrid(0, 0, BrickData::CELL_BOMB, dm->getBrickActualData(), sweep, 1, triggered,
                       false);
    std::vector<std::pair<int, int>> cells;
    for (const RowCol& place : sweep) cells.emplace_back(place.row, place.col);
    // A bomb covers three rows by three columns. At (0, 0) the places with row or column -1 fall
    // outside, which leaves four, listed row by row from the lowest.
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    EXPECT_TRUE(triggered);
    EXPECT_EQ(dumpGrid(), (std::vector<std::string>{"0 1 2 3", ". . 6 7", ". . 3 4"}));
    // The index is the cell's place in the sweep counted from 0, so the fourth cell has 3.
    EXPECT_EQ(cell(1, 1).getCellIndex(), 3);
}

TEST_F(Cancellation, OnlyBricksWhollyOnScreenAreCancelled) {
    // Rows are 75 apart and bricks 80 high: row 3 (y 225) is wholly on screen only when the
    // visible height exceeds 305. A bomb in row 2 reaches into row 3.
    struct Case {
        float visibleHeight;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {260, {"0 1 2 3", "1 2 3 4", ". . . 5", ". . . 6", "4 5 6 7"}}, // row 3 partly above
        {306, {"0 1 2 3", ". . . 4", ". . . 5", ". . . 6", "4 5 6 7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visibleHeight);
        freshModel();
        loadGrid({"0 1 2 3", "1 2 3 4", "2 3b 4 5", "3 4 5 6", "4 5 6 7"});
        RulesOutlet::getInstance()->setVisibleHeight(c.visibleHeight);
        std::vector<RowCol> sweep;
        bool triggered = false;
        // The bomb at (2, 1) covers rows 1 to 3 and columns 0 to 2. Rows 1 and 2 lose their three
        // bricks at either height; row 3 loses 1 2 3 only at 306.
        dm->getCancellGrid(2, 1, BrickData::CELL_BOMB, dm->getBrickActualData(), sweep, 1, triggered,
                           false);
        EXPECT_EQ(dumpGrid(), c.after);
    }
}

TEST_F(Cancellation, VerticalCellRunningOffTheScreenStopsWithoutSettingAnythingOff) {
    loadGrid({"0 1 2 3", "1 2 3 4", "2 3 4 5", "3v 4 5 6", ". . . .", ". . . ."});
    RulesOutlet::getInstance()->setVisibleHeight(300); // row 3 (y 225) is the last wholly visible
    // One combo is counted beforehand so that the reset to 0 can be seen.
    ScoreManager::getInstance()->addCombo(false);
    shoot(0, 3);
    const auto& cells = playingLayer.steps.at(0).cells;
    // The sweep goes up column 0 from the 3 in row 2 to the 2 in row 3 and ends at row 4, which
    // starts at y 300. Two cells are recorded, yet the shot still gets the miss sound and loses
    // its combo.
    EXPECT_EQ(triggeredKinds(cells), (std::vector<int>{3, -1}));
    EXPECT_EQ(colours(cells), (std::vector<int>{3, 2}));
    EXPECT_EQ(effects.countSound(8), 1) << "triggered stays false";
    EXPECT_EQ(ScoreManager::getInstance()->getCombo(), 0);
}

TEST_F(Cancellation, TwoMatchesInOneRowShareOneStep) {
    loadGrid({"0 1 2 3", "4i 5 6 7", ". . 6* .", ". . . ."});
    shoot(0, 4);
    ASSERT_GE(playingLayer.steps.size(), 1u);
    const auto& cells = playingLayer.steps[0].cells;
    // Both matched cells lead and the swept ones follow, so the order is 4, 6, 5, 7 and not that
    // of the columns. The 6 in column 2 matches through the player brick already waiting below it.
    EXPECT_EQ(triggeredKinds(cells), (std::vector<int>{5, 4, -1, -1}));
    EXPECT_EQ(colours(cells), (std::vector<int>{4, 6, 5, 7}));
    EXPECT_EQ(dumpGrid(), (std::vector<std::string>{"0 1 2 3", ". . . .", ". . . .", ". . . ."}));
}

TEST_F(Cancellation, SpecialCellsReachedByARowSweep) {
    struct Case {
        const char* kind;
        std::vector<std::pair<int, int>> extra; // cells cleared beyond the swept row
        int triggered;
        // The swept row gives 4 cells. The bomb and the vertical cell each add the 2 listed as
        // extra, the random cell adds 5 picks for 9, and the life cell stays standing, which
        // leaves 3.
        int recorded;
    };
    const std::vector<Case> cases = {
        {"0c", {}, BrickData::CELL_COIN, 4},
        {"0b", {{3, 2}, {3, 3}}, BrickData::CELL_BOMB, 6},
        {"0v", {{3, 3}, {4, 3}}, BrickData::CELL_VERTICAL, 6},
        {"0h", {}, BrickData::CELL_HORIZONTAL, 4},
        {"0r", {}, BrickData::CELL_RANDOM, 9},
        {"0i", {}, BrickData::CELL_ICE, 4},
        {"0m", {}, BrickData::CELL_MULTICOLOR, 4},
        {"0w", {}, BrickData::CELL_WHITE, 4},
        {"0l", {}, BrickData::CELL_NONE, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // With chaining off, the layer merely records the step, so one call to executeCellate
        // gives exactly one step to examine.
        playingLayer.chaining = false;
        playingLayer.steps.clear();
        freshModel();
        player.coins = 0;
        loadGrid({"0 1 2 3", "1 2 3 4", std::string("5 6 7 ") + c.kind, ". . . .", ". . . ."});
        bool matched = false;
        bool triggered = false;
        // A brick of colour 5 is placed by hand under the 5 in row 2, so the sweep starts in
        // column 0 and reaches the special cell in column 3.
        dm->getBrickActualData()[1][0]->initWithColor(5);
        dm->executeCellate(dm->getBrickActualData(), 1, matched, triggered);
        ASSERT_EQ(playingLayer.steps.size(), 1u);
        const auto& cells = playingLayer.steps[0].cells;
        ASSERT_EQ(static_cast<int>(cells.size()), c.recorded);
        if (c.triggered != BrickData::CELL_NONE) {
            // The match is in column 0, so the row is recorded in column order and index 3 is the
            // special cell. The life cell is left out because its step has no fourth entry for the
            // row.
            EXPECT_EQ(cells[3].triggeredFrom, c.triggered);
        }
        if (c.kind[1] == 'r') continue; // the random picks are checked by count only
        // Every recorded cell names where it was drawn: the swept row and the extra cells.
        std::set<std::pair<int, int>> expected(c.extra.begin(), c.extra.end());
        for (int col = 0; col < 4; ++col) expected.insert({2, col});
        if (c.kind[1] == 'l') expected.erase({2, 3});
        std::set<std::pair<int, int>> recorded;
        for (const CellAttr& attr : cells) {
            // Turning positions back into rows and columns checks that each recorded position is
            // the place the cell had when it was swept.
            recorded.insert({dm->calRow(attr.position.y), dm->calCol(attr.position.x)});
        }
        EXPECT_EQ(recorded, expected);
    }
}

TEST_F(Cancellation, CoinCellHitDirectlySweepsItsRowAndPaysOneCoin) {
    loadGrid({"0 1 2 3", "5c 6 7c 1", ". . . ."});
    shoot(0, 5);
    const auto& cells = playingLayer.steps.at(0).cells;
    EXPECT_EQ(triggeredKinds(cells), (std::vector<int>{0, -1, 0, -1}));
    // Each coin cell pays 1, the one that was hit and the one in column 2, and the count for the
    // current game agrees with the player's total.
    EXPECT_EQ(player.coins, 2) << "the coin cell reached by the sweep pays too";
    EXPECT_EQ(ScoreManager::getInstance()->getCurrGameGainCoin(), 2);
}

TEST_F(Cancellation, RandomCellMatchedCancelsFiveVisibleBricks) {
    loadGrid({"0 1 2 3", "1 2 3 4", "5r 6 7 0", ". . . ."});
    shoot(0, 5);
    const auto& cells = playingLayer.steps.at(0).cells;
    // The matched cell itself comes first and the five picks follow, 1 + 5 = 6. Which bricks are
    // picked is random, so nothing beyond the first cell is checked.
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[0].triggeredFrom, BrickData::CELL_RANDOM);
}

TEST_F(Cancellation, ChainScoresTenTwentyThirtyPerCell) {
    loadGrid({"4 6 4 3", "5 2 4 5", "1 7 4 6", ". 2* . 3*", ". . . .", ". . . .", ". . . ."});
    // The shot clears the row 1 7 4 6. Compaction then lifts the waiting 2* under the 2 of the
    // next row, and once that row is gone the 3* comes under the 3 of the top row. The fourth step
    // finds nothing and ends the chain.
    shoot(0, 1);
    ASSERT_EQ(playingLayer.steps.size(), 4u);
    EXPECT_EQ(colours(playingLayer.steps[0].cells), (std::vector<int>{1, 7, 4, 6}));
    EXPECT_EQ(colours(playingLayer.steps[1].cells), (std::vector<int>{2, 5, 4, 5}));
    EXPECT_EQ(colours(playingLayer.steps[2].cells), (std::vector<int>{3, 4, 6, 4}));
    EXPECT_EQ(playingLayer.steps[0].baseIntegral, 10);
    EXPECT_EQ(playingLayer.steps[1].baseIntegral, 20);
    EXPECT_EQ(playingLayer.steps[2].baseIntegral, 30);
    EXPECT_FALSE(playingLayer.steps[3].recorded);
    EXPECT_EQ(ScoreManager::getInstance()->getScore(), 40 + 80 + 120);
    EXPECT_EQ(ScoreManager::getInstance()->getBaseIntegral(), 0) << "reset when the chain ends";
    EXPECT_EQ(ScoreManager::getInstance()->getCombo(), 3);
    // The skill bar is told once, with the final count of 3, although the combo passed through 1
    // and 2 on the way.
    EXPECT_EQ(skillBar.comboEffects, (std::vector<int>{3}));
    EXPECT_EQ(energyBar.aim, 3);
    EXPECT_EQ(dm->getCurrLevel(), 1) << "once per shot";
    // Three grid rows were emptied and the window moved one row for each, while the level rose by
    // one for the whole shot.
    EXPECT_EQ(dm->getCellationRow(), 3);
    EXPECT_FALSE(dm->isCancelling());
    for (const std::string& row : dumpGrid()) EXPECT_EQ(row, ". . . .");
}

TEST_F(Cancellation, LaterStepIsKeptOnlyOnceTheEarlierOneWasShown) {
    playingLayer.chaining = false;
    loadGrid({"4 6 4 3", "5 2 4 5", "1 7 4 6", ". 2* . 3*", ". . . .", ". . . .", ". . . ."});
    shoot(0, 1);
    bool matched = false;
    bool triggered = false;
    dm->executeCellate(dm->getBrickActualData(), 1, matched, triggered);
    EXPECT_TRUE(matched) << "the second step did cancel a row";
    // The second step removed 2 5 4 5 from the grid, but the entry for shot 1 was still occupied,
    // so the first step's cells stay in it.
    EXPECT_EQ(colours(dm->getCellAttrsByShot().at(1)), (std::vector<int>{1, 7, 4, 6}));

    // Erasing the entry is what the layer does after showing a step. The third step can then be
    // recorded; the cells of the second are not made up for.
    dm->getCellAttrsByShot().erase(1);
    dm->executeCellate(dm->getBrickActualData(), 1, matched, triggered);
    EXPECT_EQ(colours(dm->getCellAttrsByShot().at(1)), (std::vector<int>{3, 4, 6, 4}));
}

TEST_F(Cancellation, ShotIntoAFullColumnIsRefused) {
    loadGrid({"0 1 2 3", "1 2 3 4"});
    const auto before = dumpGrid();
    engine::ScopedLogCapture log;
    const engine::Vec2 landing = dm->findEmptyPlace(2);
    ASSERT_EQ(landing.x, -1);
    // The first call passes the row -1 of a full column, the second a valid row but column 7 in a
    // grid four columns wide. Both must be turned down before the grid, the sounds or the layer
    // are touched.
    dm->insertBrickData(-1, 2, 5, dm->getBrickActualData(), dm->getShootIndex());
    dm->insertBrickData(0, 7, 5, dm->getBrickActualData(), dm->getShootIndex());
    EXPECT_EQ(dumpGrid(), before);
    EXPECT_TRUE(playingLayer.steps.empty());
    EXPECT_TRUE(effects.sounds.empty());
    EXPECT_TRUE(log.contains("refused"));
}

TEST_F(Cancellation, StepsGoToTheScreenOfThePlayingGridOnly) {
    // Both screens registered, as during the fade between the shop and the playing scene.
    loadGrid({"0 1 2 3", "5 2 3 4", ". . . ."});
    shoot(0, 5);
    EXPECT_FALSE(playingLayer.steps.empty());
    EXPECT_TRUE(shopLayer.completed.empty()) << "a shot is not a demonstration";

    // With the playing layer gone (its scene left the stage) the step tells nobody.
    RulesOutlet::getInstance()->setPlayingLayer(nullptr);
    playingLayer.steps.clear();
    const size_t recorded = dm->getCellAttrsByShot().size();
    // The first shot changed the grid, so it is built again to give the second shot the same
    // match.
    loadGrid({"0 1 2 3", "5 2 3 4", ". . . ."});
    shoot(0, 5);
    EXPECT_TRUE(playingLayer.steps.empty());
    EXPECT_TRUE(shopLayer.completed.empty());
    EXPECT_GE(dm->getCellAttrsByShot().size(), recorded) << "still recorded";
}

} // namespace
} // namespace rulestest
