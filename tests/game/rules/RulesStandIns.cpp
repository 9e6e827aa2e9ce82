/*
 * Plays the outside world for the grid rules, so a whole chain of matches runs without a scene.
 * The rules hand a step to shootArrive, which records it and, when chaining, scores it, compacts
 * the grid and only notes that another step is due. runPendingSteps then calls the rules again,
 * which come back through shootArrive, until a step arrives with no record for its shot.
 */
#include "RulesStandIns.h"

#include "manager/ScoreManager.h"

#include <algorithm>

namespace rulestest {

bool StageTableStandIn::findStage(int level, StageSettings& out) const {
    // Looks for the first stage above the level and steps back one. With stages at 0 and 10, level
    // 9 finds 10 and steps back to 0; an empty table or a level below the first stage gives false
    // and leaves out untouched.
    auto it = stages.upper_bound(level);
    if (it == stages.begin()) return false;
    out = std::prev(it)->second;
    return true;
}

void StageTableStandIn::add(int level, int colorCount, int fallSpeed,
                            std::array<int32_t, 9> weights) {
    StageSettings stage;
    stage.colorCount = colorCount;
    stage.fallSpeed = fallSpeed;
    stage.cellWeights = weights;
    stages[level] = stage;
}

int EffectsStandIn::countSound(int id) const {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), id));
}

void redrawPositions(DataManager* dm) {
    BrickGrid& actual = dm->getBrickActualData();
    BrickGrid& drawn = dm->getBrickDrawData();
    for (int row = 0; row < dm->getRowCount(); ++row) {
        for (int col = 0; col < dm->getColCount(); ++col) {
            BrickData* cell = actual[static_cast<size_t>(row)][static_cast<size_t>(col)].get();
            BrickData* shown = drawn[static_cast<size_t>(row)][static_cast<size_t>(col)].get();
            shown->copy(*cell);
            // The copy comes before this skip so that a cell emptied in the actual grid is emptied
            // in the drawn one too.
            if (shown->getColorIndex() == BrickData::COLOR_NONE) continue;
            const engine::Vec2 position = dm->calPosition(row, col, false, false);
            shown->setPosition(position);
            cell->setPosition(position);
        }
        if (dm->isOutOfScreen(drawn, row)) break;
    }
}

void PlayingLayerStandIn::shootArrive(int shot) {
    DataManager* dm = DataManager::getGameScenInstance();
    auto& recorded = dm->getCellAttrsByShot();
    auto found = recorded.find(shot);
    Step step;
    step.shot = shot;
    step.recorded = found != recorded.end();
    if (step.recorded) step.cells = found->second;
    step.baseIntegral = ScoreManager::getInstance()->getBaseIntegral();
    steps.push_back(step);
    if (onStep) onStep(steps.back());
    if (!chaining) return;

    redrawPositions(dm);
    if (!step.recorded) {
        ScoreManager::getInstance()->resetBaseIntegral();
        dm->setCancelling(false);
        ++chainsEnded;
        return;
    }
    for (const CellAttr& cell : step.cells) {
        ScoreManager::getInstance()->addScore(ScoreManager::getInstance()->getBaseIntegral());
        if (cell.triggeredFrom == BrickData::CELL_COIN) ScoreManager::getInstance()->addCoin(1);
    }
    recorded.erase(shot);
    dm->setCancelling(true);
    dm->reconstructData(dm->getBrickActualData(), false);
    pending_ = true;
    pendingShot_ = shot;
    if (afterShown) afterShown();
}

void PlayingLayerStandIn::runPendingSteps(DataManager* dm) {
    while (pending_) {
        // Lowered before the call because shootArrive raises it again from inside executeCellate;
        // lowering it afterwards would lose the next step.
        pending_ = false;
        bool matched = false;
        bool triggered = false;
        dm->executeCellate(dm->getBrickActualData(), pendingShot_, matched, triggered);
    }
}

} // namespace rulestest
