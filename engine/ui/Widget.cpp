/*
 * Turns raw touches into presses, moves, clicks and cancellations for a node, and copies such
 * nodes with their subtrees. The touch listener exists only while touch is enabled, and it passes
 * world points to the four virtual handlers. A press is one span of `touchActive_`: `onTouchBegan`
 * opens it, and a lift, a cancellation or a list that starts to scroll closes it. `scrollingList_`
 * follows the same finger separately and can outlast the press, so the list goes on receiving
 * moves after the widget has reported CANCELED.
 */
#include "engine/ui/Widget.h"

#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/ui/ListView.h"
#include "engine/ui/NodeCloner.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

Widget::~Widget() = default;

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        registerListener();
    } else {
        unregisterListener();
        if (touchActive_) {
            touchActive_ = false;
            setHighlighted(false);
        }
    }
}

void Widget::registerListener() {
    if (listener_) return;
    auto* listener = EventListenerTouchOneByOne::create();
    if (listener == nullptr) return;
    listener->setSwallowTouches(swallowTouches_);
    // Calls through `this` stay virtual, so a subclass that overrides a handler gets its touches
    // without a listener of its own.
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch->getLocation()); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch->getLocation()); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch->getLocation()); };
    listener->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch->getLocation()); };
    listener_ = listener;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void Widget::unregisterListener() {
    if (!listener_) return;
    getEventDispatcher()->removeEventListener(listener_.get());
    listener_ = nullptr;
}

void Widget::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Written directly rather than through `setHighlighted`, so one `onStateChanged` covers both
    // changes. A press in progress stays active and ends as CANCELED, because the lift needs
    // `highlighted_` and `enabled_`.
    if (!enabled) highlighted_ = false;
    onStateChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    onStateChanged();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // A widget squashed to nothing (a pop-up starting at scale 0) covers no point; its
    // transform has no inverse to map the touch with.
    const AffineTransform toWorld = getNodeToWorldTransform();
    // The determinant is the factor by which area scales; its absolute value lets mirrored widgets
    // pass. A scale of 0.01 on both axes gives 0.0001 and goes on, while 0.00001 gives 1e-10 and
    // is refused.
    if (std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c) < 1e-9f) return false;
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return local.x >= 0.0f && local.y >= 0.0f && local.x <= size.width && local.y <= size.height;
}

bool Widget::isReachableAt(const Vec2& worldPoint) const {
    if (!isVisible()) return false;
    for (const Node* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) return false;
        const auto* widget = dynamic_cast<const Widget*>(ancestor);
        if (widget != nullptr && widget->isClippingChildren() && !widget->hitTest(worldPoint)) return false;
    }
    return true;
}

void Widget::emitTouchEvent(TouchEventType type) {
    // Copies: a callback may replace itself or remove this widget.
    RefPtr<Widget> keepAlive(this);
    if (auto callback = touchEventCallback_) callback(this, type);
    // The click callback is read only after the touch callback has returned, so a click callback
    // set or cleared during ENDED already counts for this same lift.
    if (type == TouchEventType::ENDED) {
        if (auto click = clickCallback_) click(this);
    }
}

ListView* Widget::enclosingList() const {
    if (dynamic_cast<const ListView*>(this) != nullptr) return nullptr;
    for (Node* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent()) {
        if (auto* list = dynamic_cast<ListView*>(ancestor)) return list;
    }
    return nullptr;
}

bool Widget::onTouchBegan(const Vec2& worldPoint) {
    if (!touchEnabled_ || !enabled_ || !hitTest(worldPoint) || !isReachableAt(worldPoint)) return false;
    touchActive_ = true;
    touchBeganPosition_ = worldPoint;
    touchMovePosition_ = worldPoint;
    // The list hears of the touch before any callback runs, and `scrollingList_` holds a reference
    // to it, so a BEGAN callback that removes the list cannot leave later moves with a dead
    // pointer.
    ListView* list = enclosingList();
    scrollingList_ = list;
    if (list != nullptr) list->childTouchBegan(worldPoint);
    setHighlighted(true);
    emitTouchEvent(TouchEventType::BEGAN);
    return true;
}

// Moving out of `scrollingList_` empties it first, so a nested or repeated call finds nothing and
// the list is told of the end once.
void Widget::endListTouch(const Vec2& worldPoint) {
    // Held until the call returns: the list may go away meanwhile.
    RefPtr<Widget> list = std::move(scrollingList_);
    if (list) static_cast<ListView*>(list.get())->childTouchEnded(worldPoint);
}

void Widget::callOffPress(const Vec2& worldPoint) {
    touchActive_ = false;
    touchEndPosition_ = worldPoint;
    setHighlighted(false);
    emitTouchEvent(TouchEventType::CANCELED);
}

void Widget::onTouchMoved(const Vec2& worldPoint) {
    auto* list = static_cast<ListView*>(scrollingList_.get());
    // `childTouchMoved` must stay ahead of `touchActive_` in this condition: after the press is
    // called off, the list still needs each move to keep scrolling.
    if (list != nullptr && list->childTouchMoved(worldPoint) && touchActive_) {
        callOffPress(worldPoint); // the list scrolls now
    }
    if (!touchActive_) return;
    touchMovePosition_ = worldPoint;
    setHighlighted(enabled_ && hitTest(worldPoint));
    emitTouchEvent(TouchEventType::MOVED);
}

// The list is told even when the press was already called off. Whether the lift is a click rests
// on the highlight left by the last move, not on a new hit test: sliding out and lifting gives
// CANCELED, sliding back in first gives ENDED.
void Widget::onTouchEnded(const Vec2& worldPoint) {
    endListTouch(worldPoint);
    if (!touchActive_) return;
    touchActive_ = false;
    touchEndPosition_ = worldPoint;
    // Lifting the finger inside a widget that is still enabled is a click; anywhere else the
    // press is called off.
    const bool inside = highlighted_ && enabled_;
    setHighlighted(false);
    emitTouchEvent(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(const Vec2& worldPoint) {
    endListTouch(worldPoint);
    if (!touchActive_) return;
    callOffPress(worldPoint);
}

void Widget::addInternalChild(Node* child, int localZOrder) {
    if (child == nullptr) return;
    addChild(child, localZOrder);
    internalChildren_.push_back(child);
}

bool Widget::isInternalChild(const Node* child) const {
    return std::find(internalChildren_.begin(), internalChildren_.end(), child) != internalChildren_.end();
}

void Widget::removeInternalChild(Node* child) {
    auto found = std::find(internalChildren_.begin(), internalChildren_.end(), child);
    if (found == internalChildren_.end()) return;
    // The entry goes before the node is detached, since detaching may free the child. Taking an
    // internal child out of the tree by other means would leave its old address in the list.
    internalChildren_.erase(found);
    child->removeFromParent();
}

Widget* Widget::createCloneInstance() const { return Widget::create(); }

void Widget::copySpecialProperties(const Widget*) {}

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (copy == nullptr) return nullptr;
    // The class's own properties first: loading pictures may change the content size, which
    // the node state then sets as the template had it.
    copy->copySpecialProperties(this);
    copyNodeState(*this, *copy);
    copy->setEnabled(enabled_);
    // Set before touch is enabled, so that the copy's listener is created with the right swallow
    // flag.
    copy->setSwallowTouches(swallowTouches_);
    copy->setTouchEnabled(touchEnabled_);
    copy->touchEventCallback_ = touchEventCallback_;
    copy->clickCallback_ = clickCallback_;
    for (Node* child : getChildren()) {
        if (isInternalChild(child)) continue;
        if (Node* childCopy = cloneNode(child)) copy->addChild(childCopy, child->getLocalZOrder());
    }
    return copy;
}

} // namespace engine::ui
