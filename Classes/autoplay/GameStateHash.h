#pragma once
// One number for the state of the game being played: every cell of the actual grid (colour,
// kind, origin), the window's offset, the score, the coins and the level. Two runs of the same
// replay end with the same number; any difference in what was dealt or scored changes it.

#include <cstdint>

class DataManager;

// FNV-1a, 64 bits, over the fields in a fixed order.
uint64_t hashGameState(DataManager& grid);
// The grid's part of that number alone (every cell, the window's offset, the level), without
// the score and the coins: what the pause must hold still while an advert's coins may arrive.
uint64_t hashGrid(DataManager& grid);
