#pragma once
// Hands touches and custom events to listeners, in priority order:
//   1. fixed-priority listeners with a priority below 0 (lowest first),
//   2. scene-graph listeners, the node drawn on top first (later-drawn nodes of the running
//      scene are on top: higher local z, later arrival, children above their parent),
//   3. fixed-priority listeners with a priority above 0 (lowest first).
// Equal places keep the order of registration. Scene-graph listeners are skipped while their
// node is paused or not part of the running scene; they die with their node.
//
// Touches are injected in design points, one finger id at a time, by the window backend and
// by tests. Listeners may add or remove listeners (their own included) and nodes while being
// called: a dispatch works on a snapshot and skips whatever was removed meanwhile.
// Main thread only.

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"

namespace engine {

class EventCustom;
class Node;

class EventDispatcher {
public:
    enum class TouchPhase { Began,
                            Moved,
                            Ended,
                            Cancelled };

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Registers the listener (retained) for the node. A listener can be registered once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Registers the listener (retained) with a fixed priority; 0 is reserved for the scene
    // graph and is moved to 1.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom-event listener at fixed priority 1; returns it.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    // Changes a fixed-priority listener's priority; a scene-graph listener keeps its place.
    void setPriority(EventListener* listener, int fixedPriority);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    // A disabled dispatcher drops every event.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Touch injection, points in design space. A began for a finger that is already down
    // cancels that touch first; moves and ends of unknown fingers are ignored.
    void dispatchTouchBegan(int id, const Vec2& point);
    void dispatchTouchMoved(int id, const Vec2& point);
    void dispatchTouchEnded(int id, const Vec2& point);
    void dispatchTouchCancelled(int id, const Vec2& point);
    void injectTouch(TouchPhase phase, int id, const Vec2& point);
    // Cancels every finger that is down (scene changes, going to the background).
    void cancelAllTouches();
    size_t getActiveTouchCount() const { return activeTouches_.size(); }

    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    size_t getListenerCount() const { return listeners_.size(); }
    bool hasListenersForTarget(const Node* node) const;

private:
    void registerListener(EventListener* listener);
    void unregister(EventListener* listener);
    std::vector<RefPtr<EventListener>> orderedListeners(EventListener::Type type);
    bool isActive(const EventListener& listener) const;
    void dispatchTouchPhase(TouchPhase phase, Touch* touch);
    void forEachTarget(Node* node, bool recursive, const std::function<void(Node*)>& visit);

    std::vector<RefPtr<EventListener>> listeners_; // in registration order
    std::unordered_map<const Node*, size_t> listenersPerNode_;
    std::map<int, RefPtr<Touch>> activeTouches_;
    unsigned long long nextRegistration_ = 0;
    bool enabled_ = true;
};

} // namespace engine
