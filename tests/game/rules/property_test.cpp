// Thousands of random shots and skills on random grids, built with bounds-checked containers
// so that any access outside the grid stops the test. After every step each recorded cell must
// name a brick that was there when the step began, with its colour, and that the step cleared;
// after every chain each column must hang from the top without a hole.

#include "GridFixture.h"

#include "data/Constant.h"
#include "manager/ScoreManager.h"
#include "manager/SkillManager.h"
#include "platform/GameRandom.h"
#include "engine/base/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace rulestest {
namespace {

// Cells as they stood when a step began: drawn position -> colours found there.
struct Snapshot {
    std::multimap<std::pair<float, float>, int> colorsAt;
    int cellationRow = 0;
};

class RulesProperty : public RulesTest {
protected:
    Snapshot snapshot;
    int checkedCells = 0;
    int checkedSteps = 0;

    int randomInt(int low, int high) { return low + gameRand() % (high - low + 1); }

    // Every cell of the rows the redraw reaches, empty ones too (a skill may start on one).
    void takeSnapshot() {
        snapshot.colorsAt.clear();
        snapshot.cellationRow = dm->getCellationRow();
        const BrickGrid& grid = dm->getBrickActualData();
        for (int row = 0; row < dm->getRowCount(); ++row) {
            for (int col = 0; col < dm->getColCount(); ++col) {
                const BrickData& cellData = *grid[static_cast<size_t>(row)][static_cast<size_t>(col)];
                const engine::Vec2 p = cellData.getPosition();
                snapshot.colorsAt.emplace(std::make_pair(p.x, p.y), cellData.getColorIndex());
            }
            if (dm->isOutOfScreen(grid, row)) break;
        }
    }

    void checkShape() {
        const BrickGrid& grid = dm->getBrickActualData();
        ASSERT_EQ(static_cast<int>(grid.size()), dm->getRowCount());
        for (const auto& rowCells : grid) {
            ASSERT_EQ(static_cast<int>(rowCells.size()), dm->getColCount());
            for (const auto& cellData : rowCells) ASSERT_NE(cellData, nullptr);
        }
    }

    void checkStep(const PlayingLayerStandIn::Step& step) {
        ++checkedSteps;
        checkShape();
        const BrickGrid& grid = dm->getBrickActualData();
        // Rows refilled at the top by this step's window moves may reuse a cleared record.
        const int refilledFrom = dm->getRowCount() - (dm->getCellationRow() - snapshot.cellationRow);
        for (const CellAttr& attr : step.cells) {
            ++checkedCells;
            const auto key = std::make_pair(attr.position.x, attr.position.y);
            bool wasThere = false;
            for (auto [it, end] = snapshot.colorsAt.equal_range(key); it != end; ++it) {
                if (it->second == attr.colorIndex) wasThere = true;
            }
            ASSERT_TRUE(wasThere) << "recorded cell at (" << key.first << ", " << key.second
                                  << ") of colour " << attr.colorIndex << " was not in the grid";
            bool cleared = false;
            for (int row = 0; row < dm->getRowCount() && !cleared; ++row) {
                for (const auto& cellData : grid[static_cast<size_t>(row)]) {
                    if (cellData->getPosition() != attr.position) continue;
                    if (row >= refilledFrom ||
                        (cellData->getColorIndex() == BrickData::COLOR_NONE && cellData->getFlag() &&
                         cellData->getTriggeredFrom() == attr.triggeredFrom)) {
                        cleared = true;
                    }
                }
            }
            ASSERT_TRUE(cleared) << "recorded cell at (" << key.first << ", " << key.second
                                 << ") was not cleared";
        }
    }

    void checkNoHoles() {
        const BrickGrid& grid = dm->getBrickActualData();
        for (int col = 0; col < dm->getColCount(); ++col) {
            bool reachedEmpty = false;
            for (int row = dm->getRowCount() - 1; row >= 0; --row) {
                const bool empty = grid[static_cast<size_t>(row)][static_cast<size_t>(col)]
                                       ->getColorIndex() == BrickData::COLOR_NONE;
                if (empty) reachedEmpty = true;
                ASSERT_FALSE(reachedEmpty && !empty) << "hole above row " << row << ", column " << col;
            }
        }
    }

    int lowestBrickRow(int col) {
        const engine::Vec2 landing = dm->findEmptyPlace(col);
        return static_cast<int>(landing.x) + 1;
    }

    // The sinking keeps the life line's row at the life line, as the frame loop does.
    void sinkToTheLifeLine() {
        const float target = static_cast<float>(dm->getCellationRow()) *
                             (Constant::BRICKHEIGHT + Constant::GAP_HEIGHT);
        dm->addTotalTime((target - dm->getFallDis()) / Constant::FALL_SPEED);
        redrawPositions(dm);
    }

    void fireSkill(int type, int col) {
        SkillManager* skills = SkillManager::getInstance();
        BrickGrid& grid = dm->getBrickActualData();
        switch (type) {
        case SkillManager::SKILL_ROW: skills->doHCancellate(dm, grid, col, false); break;
        case SkillManager::SKILL_RANDOM: skills->doRCancellate(dm, grid, false); break;
        case SkillManager::SKILL_BOMB: {
            int row = 0;
            for (int r = 0; r < dm->getRowCount(); ++r) {
                if (grid[static_cast<size_t>(r)][static_cast<size_t>(col)]->getColorIndex() != -1) {
                    row = r;
                    break;
                }
            }
            skills->doBombCancellate(dm, grid, row, col, false);
            break;
        }
        case SkillManager::SKILL_RANDOM_COLOR: skills->doRandomColor(dm, grid, false); break;
        case SkillManager::SKILL_COLUMN: skills->doVCancellate(dm, grid, col, false); break;
        case SkillManager::SKILL_ADD_BOMB: {
            std::vector<BrickData*> bombs;
            skills->doAddBomb(dm, grid, bombs);
            skills->drawOnce(dm, false);
            break;
        }
        case SkillManager::SKILL_TWO_ROWS: skills->doHDoubleCancellate(dm, grid, col, false); break;
        case SkillManager::SKILL_ALL_COLUMNS: skills->doBigBombCancellate(dm, grid, false); break;
        default: break;
        }
    }
};

TEST_F(RulesProperty, RandomShotsNeverBreakTheGrid) {
    engine::ScopedManualClock clock(1'766'000'000.0);
    DataManager::seedRandomFromClock(SeedRead::DEAL);
    playingLayer.onStep = [this](const PlayingLayerStandIn::Step& step) { checkStep(step); };
    playingLayer.afterShown = [this] { takeSnapshot(); };

    int shots = 0;
    int refused = 0;
    int chainsWithSteps = 0;
    for (int game = 0; game < 60; ++game) {
        freshModel();
        stages.stages.clear();
        std::array<int32_t, 9> weights{};
        for (auto& weight : weights) weight = randomInt(0, 3) == 0 ? randomInt(1, 500) : 0;
        stages.add(0, randomInt(2, 8), 50, weights);
        const int rows = randomInt(19, 22);
        dm->setRowCount(rows);
        dm->setColCount(4);
        Constant::LIFE_LINE_PY = static_cast<float>(randomInt(4, 8)) * 75.0f;
        dm->addLevel();
        dm->initBrickData(false);
        redrawPositions(dm);

        for (int turn = 0; turn < 120; ++turn) {
            sinkToTheLifeLine();
            const int col = randomInt(0, 3);
            bool over = false;
            for (int c = 0; c < 4; ++c) over = over || lowestBrickRow(c) <= 1;
            if (over) break; // the dead line would have ended this game

            playingLayer.steps.clear();
            takeSnapshot();
            if (randomInt(0, 9) == 0) {
                fireSkill(randomInt(1, 8), col);
            } else {
                const engine::Vec2 landing = dm->findEmptyPlace(col);
                const int shot = dm->getShootIndex();
                if (landing.x < 0) {
                    const auto before = dumpGrid();
                    dm->insertBrickData(-1, col, dm->getShootBrickColor(), dm->getBrickActualData(), shot);
                    ASSERT_EQ(dumpGrid(), before);
                    ++refused;
                    continue;
                }
                // The shot's brick takes its cell's place, as drawn so far.
                const int color = dm->getShootBrickColor();
                const int landingRow = static_cast<int>(landing.x);
                const engine::Vec2 place = cell(landingRow, col).getPosition();
                snapshot.colorsAt.emplace(std::make_pair(place.x, place.y), color);
                dm->insertBrickData(landingRow, col, color, dm->getBrickActualData(), shot);
                ++shots;
            }
            playingLayer.runPendingSteps(dm);
            if (HasFatalFailure()) return;
            if (playingLayer.steps.size() > 1) ++chainsWithSteps;
            checkNoHoles();
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(shots, 2000);
    EXPECT_GT(chainsWithSteps, 200);
    EXPECT_GT(checkedCells, 5000);
}

// The same seed plays the same game: nothing but the grid, the stage and the seed decides it.
TEST_F(RulesProperty, SameSeedSameGame) {
    const auto playOnce = [this] {
        freshModel();
        ScoreManager::destory();
        stages.stages.clear();
        stages.add(0, 4, 50, {200, 200, 200, 200, 200, 0, 200, 200, 200});
        dm->setRowCount(22);
        dm->setColCount(4);
        Constant::LIFE_LINE_PY = 640;
        engine::ScopedManualClock clock(1'766'100'000.0);
        DataManager::seedRandomFromClock(SeedRead::DEAL);
        dm->addLevel();
        dm->initBrickData(false);
        for (int turn = 0; turn < 80; ++turn) {
            sinkToTheLifeLine();
            const int col = randomInt(0, 3);
            const engine::Vec2 landing = dm->findEmptyPlace(col);
            if (landing.x < 2) break;
            dm->insertBrickData(static_cast<int>(landing.x), col, dm->getShootBrickColor(),
                                dm->getBrickActualData(), dm->getShootIndex());
            playingLayer.runPendingSteps(dm);
        }
        std::string state;
        for (const std::string& row : dumpGrid()) state += row + "\n";
        return state + std::to_string(ScoreManager::getInstance()->getScore()) + " " +
               std::to_string(dm->getCurrLevel()) + " " + std::to_string(dm->getCellationRow());
    };
    const std::string first = playOnce();
    EXPECT_EQ(playOnce(), first);
    EXPECT_GT(ScoreManager::getInstance()->getScore(), 0);

    // And the same game as yesterday: a change to the rules that alters any fixed-seed game
    // changes this hash of the grid, score, level and window. The rules draw from the game's
    // own generator, so the stored value holds on every C library; after a deliberate change
    // of the rules, check the game and store the value printed here.
    uint64_t hash = 1469598103934665603ull; // FNV-1a
    for (const char c : first) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    EXPECT_EQ(hash, 0xe8909a27c6b68262ull) << std::hex << "hash of this game: 0x" << hash << "\n"
                                           << first;
}

} // namespace
} // namespace rulestest
