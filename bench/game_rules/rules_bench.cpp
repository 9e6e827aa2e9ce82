// Cost of the grid rules on the playing scene's full 22 x 4 grid with special cells: one
// cancellation step, and the whole chain of a shot until a step finds nothing. Every
// iteration starts from the same prepared grid; only the rules are timed.
//
// Run: game_rules_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include "data/Constant.h"
#include "manager/DataManager.h"
#include "manager/RulesOutlet.h"
#include "manager/ScoreManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

class BenchStages : public IRulesStageTable {
public:
    bool findStage(int, StageSettings& out) const override {
        out.colorCount = 6;
        out.fallSpeed = 50;
        // Coins, bombs, random, vertical, horizontal, ice, life, white and multicolour cells.
        out.cellWeights = {200, 150, 100, 150, 150, 100, 150, 100, 100};
        return true;
    }
};

class BenchPlayer : public IRulesPlayerData {
public:
    int getUserCoin() override { return coins; }
    void setUserCoin(int value) override { coins = value; }
    void recordUserMaxIntegral(int) override {}
    bool isGuideUseSkill() override { return false; }
    int coins = 0;
};

BenchStages stages;
BenchPlayer player;

// The playing scene's grid: 22 rows, rows 8 up filled with the stage's bricks, and at the
// bottom of the hanging grid a set of player bricks that make a shot of colour 1 into column 0
// set off a chain of three steps.
struct PreparedGrid {
    BrickGrid cells;
    int shotRow = 8;
};

void setCell(BrickData& cell, int color, bool player) {
    if (color < 0) {
        cell.setColorIndex(-1);
        cell.setComeFrom(BrickData::FROM_EMPTY);
    } else if (player) {
        cell.initWithColor(color);
    } else {
        cell.setColorIndex(color);
        cell.setComeFrom(BrickData::FROM_SYSTEM);
        cell.setCancellType(BrickData::CELL_NONE);
    }
}

void placeAll(DataManager* dm) {
    BrickGrid& actual = dm->getBrickActualData();
    for (int row = 0; row < dm->getRowCount(); ++row) {
        for (int col = 0; col < dm->getColCount(); ++col) {
            BrickData& cell = *actual[static_cast<size_t>(row)][static_cast<size_t>(col)];
            if (cell.getColorIndex() != -1) cell.setPosition(dm->calPosition(row, col, false, false));
        }
    }
}

DataManager* setUp() {
    RulesOutlet* outlet = RulesOutlet::getInstance();
    outlet->reset();
    outlet->setStageTable(&stages);
    outlet->setPlayerData(&player);
    Constant::BRICKWIDTH = 122.5f;
    Constant::BRICKHEIGHT = 70.0f;
    Constant::INIT_COL = 4;
    Constant::LIFE_LINE_PY = 640.0f;
    DataManager::destroyGameSceneDM();
    std::srand(7);
    DataManager* dm = DataManager::getGameScenInstance();
    dm->setRowCount(22);
    dm->addLevel();
    dm->initBrickData(false);

    // Rows 11 down to 8, columns 0..3 (-1 empty); player bricks in row 8 of columns 1 and 3.
    const int pattern[4][4] = {{4, 6, 4, 3}, {5, 2, 4, 5}, {1, 7, 4, 6}, {-1, 2, -1, 3}};
    BrickGrid& actual = dm->getBrickActualData();
    for (int i = 0; i < 4; ++i) {
        for (int col = 0; col < 4; ++col) {
            setCell(*actual[static_cast<size_t>(11 - i)][static_cast<size_t>(col)], pattern[i][col],
                    i == 3);
        }
    }
    placeAll(dm);
    return dm;
}

void restore(DataManager* dm, const PreparedGrid& prepared) {
    BrickGrid& actual = dm->getBrickActualData();
    for (size_t row = 0; row < actual.size(); ++row) {
        for (size_t col = 0; col < actual[row].size(); ++col) *actual[row][col] = *prepared.cells[row][col];
    }
    dm->getCellAttrsByShot().clear();
}

PreparedGrid snapshot(DataManager* dm) {
    PreparedGrid prepared;
    for (const auto& rowCells : dm->getBrickActualData()) {
        prepared.cells.emplace_back();
        for (const auto& cell : rowCells) prepared.cells.back().push_back(std::make_unique<BrickData>(*cell));
    }
    return prepared;
}

using Clock = std::chrono::steady_clock;

void BM_OneCancellationStep(benchmark::State& state) {
    DataManager* dm = setUp();
    const PreparedGrid prepared = snapshot(dm);
    int cancelled = 0;
    for (auto _ : state) {
        restore(dm, prepared);
        BrickData& landing = *dm->getBrickActualData()[static_cast<size_t>(prepared.shotRow)][0];
        landing.initWithColor(1);
        bool matched = false;
        bool triggered = false;
        const auto start = Clock::now();
        dm->executeCellate(dm->getBrickActualData(), 1, matched, triggered);
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        cancelled = static_cast<int>(dm->getCellAttrsByShot()[1].size());
        benchmark::DoNotOptimize(matched);
    }
    state.counters["cells"] = cancelled;
    ScoreManager::destory();
}
BENCHMARK(BM_OneCancellationStep)->UseManualTime();

void BM_WholeChainOfAShot(benchmark::State& state) {
    DataManager* dm = setUp();
    const PreparedGrid prepared = snapshot(dm);
    int steps = 0;
    for (auto _ : state) {
        restore(dm, prepared);
        const auto start = Clock::now();
        BrickGrid& grid = dm->getBrickActualData();
        dm->insertBrickData(prepared.shotRow, 0, 1, grid, 1);
        steps = 1;
        // What the playing layer does between steps: drop the shown record, compact, go on.
        while (dm->getCellAttrsByShot().erase(1) == 1) {
            dm->reconstructData(grid, false);
            bool matched = false;
            bool triggered = false;
            dm->executeCellate(grid, 1, matched, triggered);
            ++steps;
        }
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["steps"] = steps;
    ScoreManager::destory();
}
BENCHMARK(BM_WholeChainOfAShot)->UseManualTime();

} // namespace
