#include "autoplay/GameStateHash.h"

#include "manager/DataManager.h"
#include "manager/ScoreManager.h"
#include "platform/Fnv1a.h"

uint64_t hashGameState(DataManager& model) {
    Fnv1a hash;
    const BrickGrid& actual = model.getBrickActualData();
    hash.add(model.getRowCount());
    hash.add(model.getColCount());
    for (const auto& row : actual) {
        for (const auto& cell : row) {
            if (cell == nullptr) {
                hash.add(-2);
                continue;
            }
            hash.add(cell->getColorIndex());
            hash.add(cell->getCancellType());
            hash.add(cell->getComeFrom());
        }
    }
    hash.add(model.getCellationRow());
    hash.add(model.getCurrLevel());
    ScoreManager* score = ScoreManager::getInstance();
    hash.add(score->getScore());
    hash.add(score->getCoin());
    return hash.value();
}
