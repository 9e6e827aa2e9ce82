/*
 * Makes a scene the Director's window size, with its centre anchor used only for scaling and
 * rotation.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
