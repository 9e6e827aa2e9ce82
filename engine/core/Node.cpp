/*
 * Keeps a tree of retained children and derives from it the transforms, displayed colours, draw
 * order and running state of each node. Setters mark cached transforms dirty; visit() later
 * recomputes world transforms from the parent down and draws. Opacity and colour are instead
 * pushed down to the children at once. Entering and leaving the stage walks the tree over
 * snapshots, because hooks may change it, and resumes or pauses the node's scheduled callbacks,
 * actions and event listeners. Work started while the node is off stage is handed over paused and
 * waits for onEnter().
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Touch.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Arrival stamps order children of equal z; one counter for the whole process keeps the
// order stable however children move between parents.
uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}
} // namespace

// The three services are fetched once and used without null checks, even in the destructor, so the
// Director must have them ready before any node is built and they must outlive the nodes.
Node::Node()
    : scheduler_(Director::getInstance()->getScheduler()),
      actionManager_(Director::getInstance()->getActionManager()),
      eventDispatcher_(Director::getInstance()->getEventDispatcher()) {}

Node::~Node() {
    // A child may outlive this node if someone else retains it, so its parent pointer is cleared
    // before the reference is given up. No exit hooks run here.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // The services know this node by its address, and the update callback captures it, so their
    // entries must go before the memory does.
    eventDispatcher_->removeEventListenersForTarget(this);
    actionManager_->forgetTarget(this);
    scheduler_->unscheduleAllForTarget(this);
}

bool Node::init() {
    return true;
}

// --- Tree ---------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (child == nullptr) {
        ENGINE_ASSERT(false, "addChild: child is null");
        return;
    }
    // Keeps the z order the child already has. The null check above must come first because the
    // child is read here.
    addChild(child, child->localZOrder_);
}

void Node::addChild(Node* child, int localZOrder) {
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child == nullptr) {
        ENGINE_ASSERT(false, "addChild: child is null");
        return;
    }
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child == nullptr) {
        ENGINE_ASSERT(false, "addChild: child is null");
        return;
    }
    child->name_ = name;
    insertChild(child, localZOrder);
}

// All addChild overloads end here. The parent takes one reference, which detachChild() later gives
// back. A child that still has a parent is refused, so moving a node means removing it first.
void Node::insertChild(Node* child, int localZOrder) {
    if (child == nullptr) {
        ENGINE_ASSERT(false, "addChild: child is null");
        return;
    }
    if (child->parent_ != nullptr || child == this) {
        ENGINE_ASSERT(false, "addChild: child already has a parent");
        return;
    }
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    // The child's own transform is unchanged, but its cached world transform belongs to its former
    // place, so the next visit must rebuild it.
    child->visitDirty_ = true;
    children_.push_back(child);
    reorderChildDirty_ = true;

    // The child's displayed values were computed without this parent and have to be brought in
    // line before it is drawn. A parent that does not cascade counts as opaque white.
    child->updateDisplayedOpacity(cascadeOpacityEnabled_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColorEnabled_ ? displayedColor_ : Color3B::WHITE);

    // A child joining a running parent catches up on the hooks it missed. If this node's
    // transition is still under way, the second hook is left to onEnterTransitionDidFinish(),
    // which reaches the child then; calling it here too would deliver it twice.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

// Takes out one child: exit hooks first, while it still has its parent, then the optional cleanup,
// then the unlinking. The index must be valid on entry.
void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    // Leaving the stage may run user code that changes this node's children; find the child
    // again afterwards instead of trusting the index.
    if (running_ && child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child keeps its actions and scheduled callbacks; onExit() has paused
    // them, and they resume if it is added to a running parent again.
    if (cleanup) child->cleanup();
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end()) return; // removed by its own exit hooks
    children_.erase(found);
    child->parent_ = nullptr;
    // With no parent left to cascade from, the child shows its own opacity and colour again.
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B::WHITE);
    // The parent's reference goes at the end of the frame, not now: the child may be the one
    // whose callback is running.
    AutoreleasePool::getInstance().addObject(child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr) return;
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end()) return;
    detachChild(static_cast<size_t>(found - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        log("removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    } else {
        log("removeChildByName: no child named \"%s\"", name.c_str());
    }
}

// Takes children from the back and reads the size anew on each turn, since exit hooks may
// themselves remove some.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_ != nullptr) parent_->removeChild(this, cleanup);
}

// Searches direct children and returns the first match in storage order. That order changes when
// the children are sorted, so duplicate tags give no fixed result. The same holds for names below.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_ != nullptr) root = root->parent_;
    // The topmost ancestor need not be a scene; for a detached subtree the cast fails and the
    // result is nullptr.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// Runs lazily, at the next visit after a change. std::sort is not stable, so the arrival stamp has
// to break ties. Children with (z, stamp) of (0, 5), (1, 2) and (0, 3) end up as (0, 3), (0, 5),
// (1, 2).
void Node::sortAllChildren() {
    if (!reorderChildDirty_) return;
    std::sort(children_.begin(), children_.end(), [](const Node* left, const Node* right) {
        if (left->localZOrder_ != right->localZOrder_) return left->localZOrder_ < right->localZOrder_;
        return left->orderOfArrival_ < right->orderOfArrival_;
    });
    reorderChildDirty_ = false;
}

void Node::setLocalZOrder(int localZOrder) {
    // Setting the same z again returns early, so the node does not jump above its siblings.
    if (localZOrder_ == localZOrder) return;
    localZOrder_ = localZOrder;
    // A node moved to another z goes on top of the nodes already there.
    orderOfArrival_ = nextOrderOfArrival();
    if (parent_ != nullptr) parent_->reorderChildDirty_ = true;
}

// The RefPtrs keep each child alive while the caller loops, even if a hook removes it. Callers
// that care whether it is still a child check parent_ themselves.
std::vector<RefPtr<Node>> Node::childrenSnapshot() const {
    return std::vector<RefPtr<Node>>(children_.begin(), children_.end());
}

// --- Geometry -----------------------------------------------------------------------------

void Node::markTransformDirty() {
    // The two flags are cleared at different times: this one by the next
    // getNodeToParentTransform(), visitDirty_ by the next visit(). With a single flag, a position
    // query between frames would hide the change from drawing.
    nodeToParentDirty_ = true;
    visitDirty_ = true;
}

void Node::setPosition(const Vec2& position) {
    if (position_ == position) return;
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchorPoint) {
    if (anchorPoint_ == anchorPoint) return;
    anchorPoint_ = anchorPoint;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}

void Node::setContentSize(const Size& contentSize) {
    if (contentSize_ == contentSize) return;
    contentSize_ = contentSize;
    // The anchor is a fraction of the size, so a resize moves the anchor in points and with it the
    // transform.
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignoreAnchorPointForPosition_ == ignore) return;
    ignoreAnchorPointForPosition_ = ignore;
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    if (scaleX_ == scaleX && scaleY_ == scaleY) return;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, scaleY_);
}

void Node::setScaleY(float scaleY) {
    setScale(scaleX_, scaleY);
}

void Node::setRotation(float degrees) {
    if (rotation_ == degrees) return;
    rotation_ = degrees;
    markTransformDirty();
}

// Rebuilds the cached matrix when a setter has marked it dirty. For size 100x50, anchor (0.5,
// 0.5), position (200, 100) and scale 2, the anchor in points is (50, 25) and the translation is
// (200 - 2*50, 100 - 2*25) = (100, 50). The node then spans x 100 to 300 and y 50 to 150, centred
// on its position.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (!nodeToParentDirty_) return nodeToParent_;
    const Vec2 anchor = getAnchorPointInPoints();
    // Scale and rotate around the anchor, then move the anchor to the position (or, when the
    // anchor does not count for positioning, move the lower-left corner there).
    const Vec2 placed = ignoreAnchorPointForPosition_ ? position_ + anchor : position_;
    AffineTransform transform;
    if (rotation_ == 0.0f) {
        transform.a = scaleX_;
        transform.d = scaleY_;
    } else {
        // The scaling applies first, along the node's own axes, and the rotation after it. The
        // other order would skew a node whose two scales differ.
        transform = AffineTransform::rotationClockwise(rotation_).after(
            AffineTransform::scaling(scaleX_, scaleY_));
    }
    // Solves for the translation that sends the anchor exactly to the placed point, whatever the
    // scale and rotation.
    transform.tx = placed.x - (transform.a * anchor.x + transform.c * anchor.y);
    transform.ty = placed.y - (transform.b * anchor.x + transform.d * anchor.y);
    nodeToParent_ = transform;
    nodeToParentDirty_ = false;
    return nodeToParent_;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverted();
}

// Walks up the live parent chain instead of using the matrix stored by visit(), so it is right
// even before the next frame is drawn. Each ancestor applies after what has been gathered so far:
// with zero anchors, a child at x 10 in a parent at x 100 with scale 2 lands at 100 + 2*10 = 120.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    for (const Node* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
        transform = ancestor->getNodeToParentTransform().after(transform);
    }
    return transform;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Measures from the anchor instead of the lower-left corner. For size 100x50 and a middle anchor,
// the corner reads (-50, -25) and the centre (0, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

// The result is in the parent's coordinates and covers this node's content size; children that
// reach beyond it do not count.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(Vec2::ZERO, contentSize_));
}

// --- Appearance ---------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    // A hidden node is not visited and misses the dirty flag its ancestors pass down, so its world
    // transform may be stale when it is shown again.
    if (visible_) visitDirty_ = true;
}

uint8_t Node::parentCascadedOpacity() const {
    return parent_ != nullptr && parent_->cascadeOpacityEnabled_ ? parent_->displayedOpacity_ : 255;
}

Color3B Node::parentCascadedColor() const {
    return parent_ != nullptr && parent_->cascadeColorEnabled_ ? parent_->displayedColor_
                                                               : Color3B::WHITE;
}

// Stores the node's own value; what is drawn is the displayed value, scaled by the parent's if the
// parent cascades.
void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    updateDisplayedOpacity(parentCascadedOpacity());
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    updateDisplayedColor(parentCascadedColor());
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, at most 255*255 = 65025, so it cannot overflow before the
    // division. The division rounds down: 128 under a parent at 128 gives 16384 / 255 = 64.
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    // Children of a node that does not cascade were computed against 255 and do not depend on this
    // value, so the walk can stop here.
    if (!cascadeOpacityEnabled_) return;
    for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = Color3B(static_cast<uint8_t>(realColor_.r * parentColor.r / 255),
                              static_cast<uint8_t>(realColor_.g * parentColor.g / 255),
                              static_cast<uint8_t>(realColor_.b * parentColor.b / 255));
    if (!cascadeColorEnabled_) return;
    for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

// The node's own displayed opacity stays as it is. Switching off has to reset the children to a
// parent value of 255, or they would keep the last cascaded one.
void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacityEnabled_ == enabled) return;
    cascadeOpacityEnabled_ = enabled;
    for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColorEnabled_ == enabled) return;
    cascadeColorEnabled_ = enabled;
    for (Node* child : children_) {
        child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::WHITE);
    }
}

// --- Drawing ------------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    // Returns before visitDirty_ is cleared, so a change made while hidden stays pending. The
    // whole subtree is skipped as well.
    if (!visible_) return;
    // The combined flag is passed to the children, because a moved parent changes their world
    // transforms even when they have not changed themselves.
    const bool dirty = parentDirty || visitDirty_;
    if (dirty) visitedNodeToWorld_ = parentToWorld.after(getNodeToParentTransform());
    visitDirty_ = false;

    sortAllChildren();
    size_t index = 0;
    // Children with negative z are drawn behind this node's own content and the rest in front:
    // with z values -1, 0 and 3 the order is -1, the node itself, 0, 3. This relies on the sort
    // just done.
    for (; index < children_.size() && children_[index]->localZOrder_ < 0; ++index) {
        children_[index]->visit(renderer, visitedNodeToWorld_, dirty);
    }
    draw(renderer, visitedNodeToWorld_);
    for (; index < children_.size(); ++index) {
        children_[index]->visit(renderer, visitedNodeToWorld_, dirty);
    }
}

void Node::draw(Renderer* /*renderer*/, const AffineTransform& /*nodeToWorld*/) {}

// --- Stage hooks --------------------------------------------------------------------------

void Node::onEnter() {
    // onExit() leaves this flag set, so it is reset for a node that enters again.
    transitionFinished_ = false;
    // Set before the children enter, so that a child added by one of their hooks is entered by
    // insertChild() at once.
    running_ = true;
    for (const RefPtr<Node>& child : childrenSnapshot()) {
        // Skips a child that a sibling's hook has removed, and one that was removed and added
        // back, which insertChild() has already entered.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
    resume();
}

// The flag is set before the children are told, so children added from their hooks get this call
// from insertChild() instead of the snapshot.
void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    for (const RefPtr<Node>& child : childrenSnapshot()) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    for (const RefPtr<Node>& child : childrenSnapshot()) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

// Mirrors onEnter(): the node is paused first, then marked as not running, then its children
// leave.
void Node::onExit() {
    pause();
    running_ = false;
    for (const RefPtr<Node>& child : childrenSnapshot()) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

// Stops actions and scheduled callbacks through the whole subtree. Event listeners stay
// registered; the destructor removes them.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (const RefPtr<Node>& child : childrenSnapshot()) child->cleanup();
}

// --- Scheduling ---------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback captures this without retaining the node, which is why the destructor
    // unschedules it. Passing !running_ as the paused state holds updates back until onEnter()
    // resumes the node.
    scheduler_->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    scheduler_->unscheduleUpdate(this);
}

void Node::update(float /*dt*/) {}

void Node::schedule(SchedulerCallback callback, const std::string& key) {
    scheduler_->schedule(std::move(callback), this, 0.0f, REPEAT_FOREVER, 0.0f, !running_, key);
}

void Node::schedule(SchedulerCallback callback, float interval, const std::string& key) {
    scheduler_->schedule(std::move(callback), this, interval, REPEAT_FOREVER, 0.0f, !running_, key);
}

void Node::schedule(SchedulerCallback callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    scheduler_->schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

// Passes 0 repeats and no interval, so the delay alone sets the time of the call.
void Node::scheduleOnce(SchedulerCallback callback, float delay, const std::string& key) {
    scheduler_->schedule(std::move(callback), this, 0.0f, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) {
    scheduler_->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler_->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler_->unscheduleAllForTarget(this);
}

// Asks the dispatcher for this node alone, not its descendants; when leaving the stage, each child
// pauses itself in its own onExit().
void Node::pause() {
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
    eventDispatcher_->pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
    eventDispatcher_->resumeEventListenersForTarget(this);
}

bool Node::isPaused() const {
    // The scheduler answers for all three services, since pause() and resume() switch them
    // together.
    return scheduler_->isTargetPaused(this);
}

// --- Actions ------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (action == nullptr) {
        ENGINE_ASSERT(false, "runAction: action is null");
        return nullptr;
    }
    // An action given to a node off stage starts paused, so it does not run down before the node
    // is seen.
    actionManager_->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actionManager_->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    actionManager_->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager_->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    actionManager_->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager_->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager_->getNumberOfRunningActionsInTarget(this);
}

} // namespace engine
