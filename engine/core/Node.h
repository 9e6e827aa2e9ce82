#pragma once
// The scene-graph node: a transform (position, anchor, size, scale, rotation), colour and
// opacity that may cascade to the children, ordered children, per-node scheduling, actions
// and touch listeners.
//
// Ownership: a parent owns its children (one reference each). Removing a child hands that
// reference to the autorelease pool, so a removed node lives until the end of the frame: code
// that removes a node from inside that node's own callback keeps a valid `this`.
// Coordinates are design points, origin at the lower left, rotation clockwise in degrees.
// Main thread only.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Renderer; // defined by the rendering layer
class Action;
class ActionManager;
class EventDispatcher;
class Scene;
class Touch;

namespace detail {
// A stable timer key for a member function, so that schedule(&T::f) and unschedule(&T::f) meet.
template <class Selector>
std::string selectorKey(Selector selector) {
    unsigned char bytes[sizeof(Selector)];
    std::memcpy(bytes, &selector, sizeof(Selector));
    static const char digits[] = "0123456789abcdef";
    std::string key = "selector:";
    for (unsigned char byte : bytes) {
        key += digits[byte >> 4];
        key += digits[byte & 15];
    }
    return key;
}
} // namespace detail

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Prefer create(): it hands the node out autoreleased.
    Node();
    ENGINE_CREATE_FUNC(Node)
    // Set-up after construction. Subclasses that add init overloads with arguments also write
    // `using Base::init;`, or clang warns that they hide this one.
    virtual bool init();
    ~Node() override;

    // --- Tree -----------------------------------------------------------------------------
    // Adds a child that has no parent yet. The child enters the stage at once when this node is
    // running. Children are drawn in ascending local z; equal z in order of arrival.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Removes the child (leaving the stage first when running). With cleanup its actions and
    // timers stop, recursively. The child is freed at the end of the frame unless retained.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    // The first child with the tag or name, in child order; nullptr when none.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene at the root of this node's tree, or nullptr.
    Scene* getScene() const;
    // Orders the children by (local z, arrival) when the order changed; visit does this.
    void sortAllChildren();

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    virtual void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return localZOrder_; }
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // A pointer the node does not own, and an object it retains; for the game's bookkeeping.
    void setUserData(void* userData) { userData_ = userData; }
    void* getUserData() const { return userData_; }
    void setUserObject(Ref* object) { userObject_ = object; }
    Ref* getUserObject() const { return userObject_.get(); }

    // --- Geometry -------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    // The anchor in fractions of the content size: the point that sits at the position and
    // around which the node scales and rotates.
    virtual void setAnchorPoint(const Vec2& anchorPoint);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& contentSize);
    const Size& getContentSize() const { return contentSize_; }
    // When set, the position places the lower-left corner and the anchor only centres scaling
    // and rotation (layers and scenes work this way).
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale; meant for uniformly scaled nodes.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Clockwise, in degrees.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // This node's space to its parent's space.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, with node points measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space (axis-aligned around a rotated node).
    Rect getBoundingBox() const;

    // --- Appearance -----------------------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // The node's own opacity and colour; the displayed values multiply in the parent's
    // displayed values when the parent cascades them.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacityEnabled_; }
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColorEnabled_; }
    // Recomputes the displayed value from the parent's; overridden by nodes that cache it.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- Drawing --------------------------------------------------------------------------
    // Skips invisible nodes; orders the children; visits the children with z < 0, draws this
    // node, then visits the rest. parentDirty says parentToWorld changed since the last visit.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld, bool parentDirty);
    // Draws this node alone; nothing by default.
    virtual void draw(Renderer* renderer, const AffineTransform& nodeToWorld);
    // The node-to-world transform computed by the last visit.
    const AffineTransform& getVisitedNodeToWorld() const { return visitedNodeToWorld_; }

    // --- Stage hooks ----------------------------------------------------------------------
    // onEnter when the node joins a running tree (resumes its timers, actions and listeners),
    // onEnterTransitionDidFinish when a scene transition into it is over, then, when leaving,
    // onExitTransitionDidStart and onExit (pauses them). Overrides must call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action and timer of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- Scheduling -----------------------------------------------------------------------
    // Calls update(dt) every frame (lower priority first).
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // Timers under a key (see Scheduler::schedule). The node's timers run while it is running
    // and not paused.
    void schedule(SchedulerCallback callback, const std::string& key);
    void schedule(SchedulerCallback callback, float interval, const std::string& key);
    void schedule(SchedulerCallback callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(SchedulerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // The same with a member function of the node's own class, keyed by that function.
    template <class T>
    void schedule(void (T::*selector)(float), float interval = 0.0f,
                  unsigned int repeat = REPEAT_FOREVER, float delay = 0.0f) {
        T* self = static_cast<T*>(this);
        schedule([self, selector](float dt) { (self->*selector)(dt); }, interval, repeat, delay,
                 detail::selectorKey(selector));
    }
    template <class T>
    void scheduleOnce(void (T::*selector)(float), float delay) {
        schedule(selector, 0.0f, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*selector)(float)) {
        unschedule(detail::selectorKey(selector));
    }
    template <class T>
    bool isScheduled(void (T::*selector)(float)) const {
        return isScheduled(detail::selectorKey(selector));
    }

    // Pauses or resumes this node's timers, actions and touch listeners (not its children's).
    virtual void pause();
    virtual void resume();
    bool isPaused() const;

    // --- Actions --------------------------------------------------------------------------
    // Starts the action on this node (paused while the node is not running); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(size_t index, bool cleanup);
    uint8_t parentCascadedOpacity() const;
    Color3B parentCascadedColor() const;
    void markTransformDirty();
    std::vector<RefPtr<Node>> childrenSnapshot() const;

    Node* parent_ = nullptr;
    std::vector<Node*> children_; // each holds one reference
    bool reorderChildDirty_ = false;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool ignoreAnchorPointForPosition_ = false;
    mutable AffineTransform nodeToParent_;
    mutable bool nodeToParentDirty_ = true;
    bool visitDirty_ = true;
    AffineTransform visitedNodeToWorld_;

    bool visible_ = true;
    uint8_t realOpacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B realColor_ = Color3B::WHITE;
    Color3B displayedColor_ = Color3B::WHITE;
    bool cascadeOpacityEnabled_ = false;
    bool cascadeColorEnabled_ = false;

    bool running_ = false;
    bool transitionFinished_ = false;

    Scheduler* scheduler_;
    ActionManager* actionManager_;
    EventDispatcher* eventDispatcher_;
};

} // namespace engine
