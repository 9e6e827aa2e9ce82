#pragma once
// One brick sprite that must slide to a new place after the grid has been compacted.

#include "engine/base/Geometry.h"

struct MoveData {
    int row = 0;
    int col = 0;
    engine::Vec2 target;
};
