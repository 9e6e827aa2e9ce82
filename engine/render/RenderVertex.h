#pragma once
// One corner of what the renderer draws: position, colour and texture coordinate. The layout is
// two floats, four bytes, two floats, the same as the window library's geometry vertex, so a
// backend can hand whole batches over without copying.

#include "engine/base/Geometry.h"

#include <cstdint>

namespace engine {

struct RenderVertex {
    Vec2 position; // in the node's space when given to the renderer, in target pixels once stored
    Color4B color; // straight alpha; multiplies the texel
    Vec2 texCoord; // 0..1 across the texture, v down from the top row

    constexpr RenderVertex() = default;
    constexpr RenderVertex(Vec2 p, Color4B c, Vec2 uv) : position(p), color(c), texCoord(uv) {}
};

static_assert(sizeof(RenderVertex) == 20, "RenderVertex must stay packed as two floats, four bytes, two floats");

} // namespace engine
