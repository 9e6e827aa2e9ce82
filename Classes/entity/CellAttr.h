#pragma once
// One cancelled cell as the effects need it: where it was drawn, the kind it was cancelled as
// (a BrickData::CellType), the sweep's order number, and the colour it had before the step.

#include "engine/base/Geometry.h"

struct CellAttr {
    engine::Vec2 position;
    int triggeredFrom = -1;
    int cellIndex = 0;
    int colorIndex = -1;
};
