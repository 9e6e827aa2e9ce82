// The eight skills on hand-drawn grids, in the game and in the skill shop's demonstration.

#include "GridFixture.h"

#include "data/Constant.h"
#include "manager/ScoreManager.h"
#include "manager/SkillManager.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace rulestest {
namespace {

class Skills : public RulesTest {
protected:
    SkillManager* skills() { return SkillManager::getInstance(); }
    // Looks the grid up through dm at each call, so a test that points dm at another model gets
    // that model's grid.
    BrickGrid& grid() { return dm->getBrickActualData(); }
    // Where each recorded cell of the first step was drawn, as (row, col).
    std::vector<std::pair<int, int>> firstStepCells() {
        std::vector<std::pair<int, int>> cells;
        // The cells keep the order in which the skill listed them, so tests can check order as
        // well as membership. With no step recorded, at(0) throws and the test fails instead of
        // reading past the end.
        for (const CellAttr& attr : playingLayer.steps.at(0).cells) {
            cells.emplace_back(dm->calRow(attr.position.y), dm->calCol(attr.position.x));
        }
        return cells;
    }
};

using Cells = std::vector<std::pair<int, int>>;

TEST_F(Skills, SkillNumbersOutsideOneToEightAreNoSkill) {
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(SkillManager::fromSkillTypeToInt(SkillManager::fromIntToSkillType(n)), n);
    }
    EXPECT_EQ(SkillManager::fromIntToSkillType(9), SkillManager::SKILL_NONE);
    EXPECT_EQ(SkillManager::fromIntToSkillType(-1), SkillManager::SKILL_NONE);
    EXPECT_EQ(SkillManager::fromIntToSkillType(0), SkillManager::SKILL_NONE);
}

TEST_F(Skills, RowSkillCancelsTheLowestBricksRowAndItsSpecialsGoOff) {
    // Rows are drawn top first, so the last string is row 0 and "5 6 7b 0" is row 1. The bomb at
    // (1, 2) reaches rows 0 to 2 and columns 1 to 3; row 0 is empty, which leaves three extra
    // cells in row 2.
    loadGrid({"0 1 2 3", "1 2 3 4", "5 6 7b 0", ". . . ."});
    skills()->doHCancellate(dm, grid(), 1, false);
    // Row 1, with the bomb's block around (1, 2) reaching into row 2.
    EXPECT_EQ(firstStepCells(), (Cells{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}));
    EXPECT_EQ(playingLayer.steps[0].shot, 1) << "skills are recorded as shot 1";
    EXPECT_EQ(playingLayer.steps[0].cells[2].triggeredFrom, BrickData::CELL_BOMB);
    EXPECT_EQ(ScoreManager::getInstance()->getCombo(), 1) << "one skill combo";
    EXPECT_EQ(energyBar.aim, 0);
}

TEST_F(Skills, RowSkillOnAnEmptyColumnRecordsAnEmptyStep) {
    loadGrid({"0 1 2 .", "1 2 3 .", ". . . ."});
    playingLayer.chaining = false;
    skills()->doHCancellate(dm, grid(), 3, false);
    ASSERT_EQ(playingLayer.steps.size(), 1u);
    EXPECT_TRUE(playingLayer.steps[0].recorded);
    EXPECT_TRUE(playingLayer.steps[0].cells.empty());
    EXPECT_EQ(ScoreManager::getInstance()->getCombo(), 1);
    // The base starts at 0 and rises by ten for the step, although no brick was cancelled.
    EXPECT_EQ(ScoreManager::getInstance()->getBaseIntegral(), 10) << "an empty step still counts";
}

TEST_F(Skills, ColumnSkillCancelsTheVisibleBricksOfTheColumn) {
    loadGrid({"0 1 2 3", "1 2 3 4", "5 6c 7 0", ". . . ."});
    RulesOutlet::getInstance()->setVisibleHeight(220 + 70); // row 3 is not wholly visible
    skills()->doVCancellate(dm, grid(), 1, false);
    // The coin cell is listed by the skill itself, so it sweeps its own row; row 3 stays.
    EXPECT_EQ(firstStepCells(), (Cells{{1, 1}, {1, 0}, {1, 2}, {1, 3}, {2, 1}}));
    EXPECT_EQ(dumpGrid()[0], "0 1 2 3");
}

TEST_F(Skills, TwoRowSkillTakesTheRowBelowWhenTheRowAboveIsOffTheScreen) {
    loadGrid({"0 1 2 3", "1 2 3 4", "5 6 7 0", "4 . 1 2", ". . . ."});
    playingLayer.chaining = false;
    skills()->doHDoubleCancellate(dm, grid(), 0, false);
    // The lowest brick of column 0 is in row 1, so rows 1 and 2 go. The hole at (1, 1) is not
    // listed.
    EXPECT_EQ(firstStepCells(), (Cells{{1, 0}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3}}));

    // The first half has already cancelled bricks, and firstStepCells() reads step 0, so both the
    // model and the recorded steps must start afresh.
    freshModel();
    playingLayer.steps.clear();
    loadGrid({"0 1 2 3", "1 2 3 4", "5 6 7 0", "4 . 1 2", ". . . ."});
    // Only the cell in the skill's own column is moved, and that is enough for the whole row to
    // count as off the screen.
    cell(2, 0).setPosition({10, 5000}); // row 2 lies above the screen
    skills()->doHDoubleCancellate(dm, grid(), 0, false);
    EXPECT_EQ(firstStepCells(), (Cells{{1, 0}, {1, 2}, {1, 3}}))
        << "rows 1 and 0; only row 1 has bricks";
}

TEST_F(Skills, RandomSkillWithThreeVisibleBricksCancelsAllThree) {
    loadGrid({"0 1 2 .", ". . . ."});
    skills()->doRCancellate(dm, grid(), false);
    const auto cells = firstStepCells();
    EXPECT_EQ(cells.front(), (std::pair<int, int>{1, 0})) << "the first visible brick";
    // Past the first brick the order is left to chance, so the rest is compared as a set.
    const std::set<std::pair<int, int>> cancelled(cells.begin(), cells.end());
    EXPECT_EQ(cancelled, (std::set<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 2}}));
    EXPECT_EQ(playingLayer.steps[0].cells[0].triggeredFrom, BrickData::CELL_RANDOM);
}

TEST_F(Skills, RandomSkillTakesFourMoreBricks) {
    loadGrid({"0 1 2 3", "1 2 3 4", "5 6 7 0", ". . . ."});
    skills()->doRCancellate(dm, grid(), false);
    // The first visible brick and four drawn ones make five. Which four they are is random, so
    // only the number is checked.
    EXPECT_EQ(playingLayer.steps.at(0).cells.size(), 5u);
}

TEST_F(Skills, BombSkillDoesNothingWithoutAVisibleBrick) {
    loadGrid({". . . .", ". . . ."});
    skills()->doBombCancellate(dm, grid(), 0, 0, false);
    EXPECT_TRUE(playingLayer.steps.empty());
    EXPECT_EQ(ScoreManager::getInstance()->getCombo(), 0);
    EXPECT_TRUE(dm->getCellAttrsByShot().empty());
}

TEST_F(Skills, BombSkillInColumnZeroCancelsOnlyInGridCells) {
    loadGrid({"0 1 2 3", "1 2 3 4", "5 6 7 0", ". . . ."});
    skills()->doBombCancellate(dm, grid(), 2, 0, false);
    // The block around (2, 0) spans rows 1 to 3 and columns -1 to 1. Column -1 is dropped, which
    // leaves 3 x 2 = 6 cells: the centre first, then the others row by row from the lowest.
    EXPECT_EQ(firstStepCells(), (Cells{{2, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 0}, {3, 1}}));
}

TEST_F(Skills, AllColumnsSkillIsOneStepAndOneComboPerColumn) {
    loadGrid({"0 1 2 3", "1 2 3 4", ". 6 7 .", ". . . ."});
    skills()->doBigBombCancellate(dm, grid(), false);
    // Guards the indexing below. Steps beyond the four columns are allowed, so the exact count is
    // checked on the combos instead.
    ASSERT_GE(playingLayer.steps.size(), 4u);
    // The gaps in row 1 leave columns 0 and 3 with two bricks each, and columns 1 and 2 with
    // three, so the sizes also show that the columns go from left to right.
    EXPECT_EQ(playingLayer.steps[0].cells.size(), 2u);
    EXPECT_EQ(playingLayer.steps[1].cells.size(), 3u);
    EXPECT_EQ(playingLayer.steps[2].cells.size(), 3u);
    EXPECT_EQ(playingLayer.steps[3].cells.size(), 2u);
    EXPECT_EQ(ScoreManager::getInstance()->getCombo(), 4);
    EXPECT_EQ(skillBar.comboEffects, (std::vector<int>{3, 4}));
    EXPECT_EQ(energyBar.aim, 0) << "skills never fill the energy bar";
}

TEST_F(Skills, AddBombTurnsUpToFiveVisibleBricksIntoBombs) {
    loadGrid({"0 1 2 .", ". . . ."});
    std::vector<BrickData*> bombs;
    skills()->doAddBomb(dm, grid(), bombs);
    // With fewer than five visible bricks all of them are turned. The pointers handed back are the
    // grid's own cells, for the caller to animate.
    ASSERT_EQ(bombs.size(), 3u);
    EXPECT_EQ(dumpGrid()[0], "0b 1b 2b .");
    EXPECT_EQ(playingLayer.redraws, 0) << "the skill bar redraws after its animation";

    freshModel();
    loadGrid({"0 1 2 3", "1 2 3 4", ". . . ."});
    bombs.clear();
    skills()->doAddBomb(dm, grid(), bombs);
    EXPECT_EQ(bombs.size(), 5u);
    // Eight bricks are visible here, so a repeated draw is possible. The set proves that no brick
    // was picked twice.
    EXPECT_EQ(std::set<BrickData*>(bombs.begin(), bombs.end()).size(), 5u);
}

TEST_F(Skills, RandomColourRecoloursAndRetypesEveryVisibleBrick) {
    stages.add(0, 8, 50, {10000, 0, 0, 0, 0, 0, 0, 0, 0}); // every draw gives a coin cell
    // With one colour and one cell kind to draw from, the random result is fixed and the whole
    // grid can be compared.
    useColors(1);
    loadGrid({"3 4 5 6", "1* 2 . .", ". . . ."});
    skills()->doRandomColor(dm, grid(), false);
    EXPECT_EQ(dumpGrid(), (std::vector<std::string>{"0c 0c 0c 0c", "0c* 0c . .", ". . . ."}))
        << "the player's brick too, keeping its origin";
    EXPECT_EQ(playingLayer.redraws, 1);
    EXPECT_TRUE(playingLayer.steps.empty()) << "nothing is cancelled";
    // Row 2 is the top row, so this is the cell drawn as "3". The draw grid is a separate copy and
    // has to be checked apart from the actual one.
    EXPECT_EQ(describeCell(*dm->getBrickDrawData()[2][0]), "0c") << "the draw grid follows";
}

TEST_F(Skills, DemonstrationRunsOnTheShopGridAndReportsToTheShop) {
    stages.add(0, 8, 50, {10000, 0, 0, 0, 0, 0, 0, 0, 0});
    // From here the helper grid() gives the shop's grid, while the recording layer of the game
    // stays in place to show that nothing reaches it.
    dm = DataManager::getBuyScenInstance();
    loadGrid({"0 1 2 3", "1 2 3 4", "5 6 7 0", ". . . ."}, 0);
    skills()->doVCancellate(dm, grid(), 1, true);
    EXPECT_EQ(shopLayer.completed, (std::vector<int>{1}));
    EXPECT_TRUE(playingLayer.steps.empty());
    EXPECT_EQ(ScoreManager::getInstance()->getCombo(), 0) << "no combo in the demonstration";
    EXPECT_EQ(dm->getCellationRow(), 0) << "the demonstration grid never moves its window";
    // Column 1 holds three bricks, and they are filed under shot 1, the number skills use in the
    // game too.
    EXPECT_EQ(dm->getCellAttrsByShot().at(1).size(), 3u);
    EXPECT_EQ(dumpGrid(), (std::vector<std::string>{"0 . 2 3", "1 . 3 4", "5 . 7 0", ". . . ."}));

    skills()->doRandomColor(dm, grid(), true);
    EXPECT_EQ(shopLayer.redraws, 1);
    // The stage would deal only coin cells, as in the recolouring test above, yet the
    // demonstration leaves every brick plain. Row 0 was drawn empty, and the cells the column
    // skill has just emptied are skipped.
    for (int row = 1; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            if (cell(row, col).getColorIndex() == BrickData::COLOR_NONE) continue;
            EXPECT_EQ(cell(row, col).getCancellType(), BrickData::CELL_NONE) << row << "," << col;
        }
    }
}

} // namespace
} // namespace rulestest
