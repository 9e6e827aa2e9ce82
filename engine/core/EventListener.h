#pragma once
// Listeners registered with the EventDispatcher. A listener is registered once; it is either
// attached to a node (scene-graph priority: the node drawn on top is asked first; paused with
// the node; removed when the node is destroyed) or given a fixed priority.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Event;
class EventCustom;
class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne,
                      Custom };

    Type getType() const { return type_; }
    // A disabled listener is skipped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    // The node of a scene-graph listener; nullptr for fixed priority.
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isPaused() const { return paused_; }

    virtual EventListener* clone() const = 0;

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned long long registrationOrder_ = 0;
};

// One touch at a time: onTouchBegan answers whether the listener claims the touch; the moved,
// ended and cancelled calls of a touch go only to the listeners that claimed it. A swallowing
// listener that claims a touch keeps it from every listener after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    // A copy with the same handlers and swallowing, not registered.
    EventListenerTouchOneByOne* clone() const override;

    bool hasClaimed(const Touch* touch) const;

private:
    friend class EventDispatcher;

    bool swallowTouches_ = false;
    std::vector<const Touch*> claimedTouches_;
};

// Receives the custom events dispatched under its name.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);
    bool init(const std::string& eventName, std::function<void(EventCustom*)> callback);
    EventListenerCustom() : EventListener(Type::Custom) {}

    const std::string& getEventName() const { return eventName_; }
    EventListenerCustom* clone() const override;

private:
    friend class EventDispatcher;

    std::string eventName_;
    std::function<void(EventCustom*)> callback_;
};

} // namespace engine
