#include "autoplay/GameStateHash.h"

#include "manager/DataManager.h"
#include "manager/ScoreManager.h"

namespace {

class Fnv1a {
public:
    void add(int64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
            hash_ *= 0x100000001b3ull;
        }
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

} // namespace

namespace {

// The grid's part of the hash: its size, every cell, the rows cleared and the level.
void addGrid(Fnv1a& hash, DataManager& model) {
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
