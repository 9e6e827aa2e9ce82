#pragma once
// Touches made by the program rather than a finger: the keyboard controls and the headless
// autopilot tap and swipe through the Director's touch dispatch, exactly as the window's mouse
// does, so every listener and widget sees an ordinary touch.

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace desktop {

// Touch ids of our own, apart from the mouse's and the fingers'.
inline constexpr int kInjectedTouchId = 900;

// Began and ended at the point (design points).
void tapAt(const engine::Vec2& point);
// Began at from, moved to and ended at to.
void swipe(const engine::Vec2& from, const engine::Vec2& to);
// A tap at the middle of the node's box on screen; false when there is no node.
bool tapNode(const engine::Node* node);
// A tap at the height y (design points) over the middle of the grid's column.
void tapColumn(int column, float y);

} // namespace desktop
