#pragma once
// How the program's pilots find their way on screen: the scene now showing, and the layers and
// widgets in it, found the way a player's eye would find them, whatever the tree's shape.

#include "autoplay/NodeSearch.h"
#include "engine/core/Node.h"

#include <string>

namespace desktop {

// The running scene's name once the fade to it has ended ("launch", "welcome", "shop",
// "playing", "rank" or "other"); empty during a fade.
std::string settledSceneName();

// The first node of the type in the tree below the node, depth first: the monkey's own search.
using ::findBelow;

} // namespace desktop
