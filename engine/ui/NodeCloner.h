#pragma once
// Copies of designer-made subtrees: list rows are clones of a template row, which holds widgets,
// sprites and plain nodes.

#include "engine/core/Node.h"

namespace engine::ui {

// Copies what every node has: name, tag, position, anchor, content size, scale, rotation,
// visibility, opacity, colour, cascading and the anchor rule. Not the children, the z order
// (the caller adds the copy) nor the user data.
void copyNodeState(const Node& from, Node& to);

// A copy of the node and its subtree, autoreleased and not running: widgets through
// Widget::clone, sprites with the same picture, labels with the same text and font, plain nodes
// as nodes. Other kinds (particle systems, streaks) are left out: null, with a log line.
Node* cloneNode(const Node* node);

} // namespace engine::ui
