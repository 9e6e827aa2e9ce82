#pragma once
// What the viewer shows: the layout, or a grid of every frame of the loaded atlases, and an
// optional particle effect on top.

#include "ViewerOptions.h"

#include "engine/core/Scene.h"

#include <ostream>

namespace viewer {

// Loads the atlases named by the options (logging the ones that fail) and returns how many
// frames they added.
size_t loadAtlases(const ViewerOptions& options);

// The scene to show, autoreleased; null when the layout cannot be loaded.
engine::Scene* buildViewerScene(const ViewerOptions& options);

// Logs every click on a button and every edit of a text field of the subtree, so that a
// layout can be tried out in the window.
void reportClicks(engine::Node* node);

// One line per node of the subtree: indentation, name, kind, position and size.
void printTree(const engine::Node* node, std::ostream& out, int depth = 0);

} // namespace viewer
