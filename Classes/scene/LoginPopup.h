#pragma once
// The scale animations the login pop-ups share: a pop-up grows in from 0.1 and closes by
// swelling a little, shrinking to 0.1 and removing itself.

#include "engine/core/Node.h"

namespace login_popup {

// Scale to `swell` in 0.1 s, to 0.1 in `shrinkSeconds`, then remove the node from its parent.
void close(engine::Node* node, float swell, float shrinkSeconds);

// Starts the node at scale 0.1 and grows it to `swell` in 0.1 s, then settles it at 1.0 in 0.1 s.
void open(engine::Node* node, float swell);

// True when the touch's location lies inside the node's bounding box, both in the coordinates
// of `space` (the layer that received the touch).
bool touchInside(engine::Node* space, engine::Node* node, const engine::Vec2& worldLocation);

} // namespace login_popup
