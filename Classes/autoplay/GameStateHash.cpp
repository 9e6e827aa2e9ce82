/*
 * Folds the state of the game into one 64-bit number by feeding its fields to an FNV-1a
 * accumulator in a fixed order. Both hashes begin with the same grid part; the full one goes on
 * with the score and the coins, read from the score manager and not from the model passed in.
 */
#include "autoplay/GameStateHash.h"

#include "manager/DataManager.h"
#include "manager/ScoreManager.h"
#include "platform/Fnv1a.h"

namespace {

// The grid's part of the hash: its size, every cell, the rows cleared and the level.
void addGrid(Fnv1a& hash, DataManager& model) {
    const BrickGrid& actual = model.getBrickActualData();
    hash.add(model.getRowCount());
    hash.add(model.getColCount());
    for (const auto& row : actual) {
        for (const auto& cell : row) {
            if (cell == nullptr) {
                // An empty cell adds one marker in its place.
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
}

} // namespace

uint64_t hashGrid(DataManager& model) {
    Fnv1a hash;
    addGrid(hash, model);
    return hash.value();
}

uint64_t hashGameState(DataManager& model) {
    Fnv1a hash;
    addGrid(hash, model);
    ScoreManager* score = ScoreManager::getInstance();
    hash.add(score->getScore());
    hash.add(score->getCoin());
    return hash.value();
}
