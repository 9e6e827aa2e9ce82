/*
 * Sizes a layer to the Director's window size and gives it touch hooks that do nothing until
 * overridden.
 */
#include "engine/core/Layer.h"

#include "engine/core/Director.h"

namespace engine {

bool Layer::init() {
    if (!Node::init()) return false;
    // With the anchor ignored for placement, the middle anchor below just sets the pivot for
    // scaling and rotation.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool Layer::onTouchBegan(Touch* /*touch*/, Event* /*event*/) {
    return false;
}

void Layer::onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}

void Layer::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}

void Layer::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {}

} // namespace engine
