/*
 * Builds whole gestures out of began, moved and ended calls on the Director's dispatcher, issued
 * back to back under one touch id within a single call.
 */
#include "TouchInjector.h"

#include "data/Constant.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"

namespace desktop {

namespace {
engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }
} // namespace

void tapAt(const engine::Vec2& point) {
    dispatcher()->dispatchTouchBegan(kInjectedTouchId, point);
    dispatcher()->dispatchTouchEnded(kInjectedTouchId, point);
}

void swipe(const engine::Vec2& from, const engine::Vec2& to) {
    dispatcher()->dispatchTouchBegan(kInjectedTouchId, from);
    // From (0, 0) to (100, 40) the listeners get a move to (50, 20) first, then one to the end
    // point.
    dispatcher()->dispatchTouchMoved(kInjectedTouchId, (from + to) * 0.5f);
    dispatcher()->dispatchTouchMoved(kInjectedTouchId, to);
    dispatcher()->dispatchTouchEnded(kInjectedTouchId, to);
}

bool tapNode(const engine::Node* node) {
    if (node == nullptr) return false;
    const engine::Size size = node->getContentSize();
    tapAt(node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f)));
    // True says only that the touch was sent, not that a widget took it.
    return true;
}

void tapColumn(int column, float y) {
    // Columns count from 0.
    tapAt(engine::Vec2(Constant::EDGE_WIDTH + Constant::BRICKWIDTH / 2 +
                           static_cast<float>(column) * (Constant::BRICKWIDTH + Constant::GAP_WIDTH),
                       y));
}

} // namespace desktop
