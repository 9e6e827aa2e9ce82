/*
 * Delivers touches and custom events to listeners, which are tied either to a node or to a fixed
 * priority. listeners_ holds them in registration order, and each dispatch builds a sorted
 * snapshot with orderedListeners(): negative priorities, then nodes from the topmost down, then
 * positive priorities. The snapshot retains its listeners, so callbacks may add or remove some
 * during a dispatch, and isActive() is asked again before each call. Listeners claim a touch when
 * it begins; its later phases go only to those that did, until its end or cancel clears the
 * claims.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/base/Log.h"
#include "engine/core/Event.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

// Callers first check that the listener is not registered and set its node, priority and pause
// state. Appending keeps registration order, which decides between listeners of equal rank.
void EventDispatcher::registerListener(EventListener* listener) {
    listener->registered_ = true;
    listener->registrationOrder_ = nextRegistration_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (listener == nullptr || node == nullptr) {
        ENGINE_ASSERT(false, "addEventListenerWithSceneGraphPriority: listener or node is null");
        return;
    }
    if (listener->registered_) {
        ENGINE_ASSERT(false, "the listener is registered already");
        return;
    }
    // A plain pointer that does not retain the node, so the listener must be removed before the
    // node is destroyed.
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // A listener added to a paused node starts paused and stays silent until the node's listeners
    // are resumed.
    listener->paused_ = node->isPaused();
    // The count lets the per-node methods skip nodes without listeners, and an empty map saves the
    // walk through the scene.
    ++listenersPerNode_[node];
    registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (listener == nullptr) {
        ENGINE_ASSERT(false, "addEventListenerWithFixedPriority: listener is null");
        return;
    }
    if (listener->registered_) {
        ENGINE_ASSERT(false, "the listener is registered already");
        return;
    }
    listener->node_ = nullptr;
    // Zero is kept for node listeners, so a requested 0 becomes 1 and the listener is called after
    // them.
    listener->fixedPriority_ = fixedPriority == 0 ? 1 : fixedPriority;
    listener->paused_ = false;
    registerListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    if (listener != nullptr) addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (listener == nullptr || !listener->registered_ || listener->node_ != nullptr) return;
    // No sorting is needed here: the order is built anew for each dispatch, so the change counts
    // from the next one.
    listener->fixedPriority_ = fixedPriority == 0 ? 1 : fixedPriority;
}

// Clears the listener's own state and the node count but leaves listeners_ alone; callers take the
// listener out of the vector themselves.
void EventDispatcher::unregister(EventListener* listener) {
    listener->registered_ = false;
    if (listener->node_ != nullptr) {
        auto count = listenersPerNode_.find(listener->node_);
        // Entries are erased at zero, because other methods take a node's presence in the map to
        // mean that it has listeners.
        if (count != listenersPerNode_.end() && --count->second == 0) listenersPerNode_.erase(count);
    }
    if (listener->type_ == EventListener::Type::TouchOneByOne) {
        // Without this, a listener that is registered again could receive later phases of a touch
        // it claimed before.
        static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouches_.clear();
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || !listener->registered_) return;
    // Keep it alive until it is unhooked; the vector may hold the last reference.
    RefPtr<EventListener> keep(listener);
    unregister(listener);
    std::erase_if(listeners_, [listener](const RefPtr<EventListener>& held) {
        return held.get() == listener;
    });
}

// Visits the node before its children and walks the live child list, so the visitor must not
// change the tree.
void EventDispatcher::forEachTarget(Node* node, bool recursive,
                                    const std::function<void(Node*)>& visit) {
    visit(node);
    if (!recursive) return;
    for (Node* child : node->getChildren()) forEachTarget(child, true, visit);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (node == nullptr) return;
    forEachTarget(node, recursive, [this](Node* target) {
        if (listenersPerNode_.count(target) == 0) return;
        // Matches are collected first, because removeEventListener() erases from listeners_ and
        // would invalidate a loop running over it.
        std::vector<RefPtr<EventListener>> removed;
        for (const RefPtr<EventListener>& listener : listeners_) {
            if (listener->node_ == target) removed.push_back(listener);
        }
        for (const RefPtr<EventListener>& listener : removed) removeEventListener(listener.get());
    });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<RefPtr<EventListener>> removed;
    for (const RefPtr<EventListener>& listener : listeners_) {
        if (listener->type_ == EventListener::Type::Custom &&
            static_cast<EventListenerCustom*>(listener.get())->eventName_ == eventName) {
            removed.push_back(listener);
        }
    }
    for (const RefPtr<EventListener>& listener : removed) removeEventListener(listener.get());
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> removed;
    // The swap leaves listeners_ empty before anything is unregistered; the references are dropped
    // when the local vector goes at the end.
    removed.swap(listeners_);
    for (const RefPtr<EventListener>& listener : removed) unregister(listener.get());
    listenersPerNode_.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (node == nullptr) return;
    forEachTarget(node, recursive, [this](Node* target) {
        if (listenersPerNode_.count(target) == 0) return;
        for (const RefPtr<EventListener>& listener : listeners_) {
            // A dispatch already under way respects this too, since isActive() reads the flag just
            // before each call.
            if (listener->node_ == target) listener->paused_ = true;
        }
    });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (node == nullptr) return;
    forEachTarget(node, recursive, [this](Node* target) {
        if (listenersPerNode_.count(target) == 0) return;
        for (const RefPtr<EventListener>& listener : listeners_) {
            if (listener->node_ == target) listener->paused_ = false;
        }
    });
}

bool EventDispatcher::hasListenersForTarget(const Node* node) const {
    return listenersPerNode_.count(node) > 0;
}

bool EventDispatcher::isActive(const EventListener& listener) const {
    if (!listener.registered_ || !listener.enabled_) return false;
    // Fixed-priority listeners depend only on registration and the enabled flag; pausing and being
    // on stage matter for node listeners alone.
    if (listener.node_ == nullptr) return true;
    return !listener.paused_ && listener.node_->isRunning();
}

namespace {
// Appends the nodes of the tree in drawing order: children below (z < 0), the node, the rest.
void collectInDrawOrder(Node* node, const std::unordered_map<const Node*, size_t>& wanted,
                        std::vector<Node*>& out) {
    // Sorted first, because the loop below stops at the first child whose z is not negative and
    // relies on the negative ones being in front.
    node->sortAllChildren();
    const std::vector<Node*>& children = node->getChildren();
    size_t index = 0;
    for (; index < children.size() && children[index]->getLocalZOrder() < 0; ++index) {
        collectInDrawOrder(children[index], wanted, out);
    }
    // Children with z -1, 0 and 2 give the order -1, the node, 0, 2. Nodes without listeners are
    // walked through but not added.
    if (wanted.count(node) > 0) out.push_back(node);
    for (; index < children.size(); ++index) collectInDrawOrder(children[index], wanted, out);
}
} // namespace

// Fixed priorities 5, -2, 1 and -7 come out as -7, -2, then the node listeners, then 1, 5.
std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(EventListener::Type type) {
    std::vector<RefPtr<EventListener>> below;
    std::vector<RefPtr<EventListener>> above;
    for (const RefPtr<EventListener>& listener : listeners_) {
        if (listener->type_ != type || listener->node_ != nullptr) continue;
        (listener->fixedPriority_ < 0 ? below : above).push_back(listener);
    }
    auto byPriority = [](const RefPtr<EventListener>& left, const RefPtr<EventListener>& right) {
        return left->fixedPriority_ < right->fixedPriority_;
    };
    // A stable sort keeps listeners of equal priority in the order they were registered.
    std::stable_sort(below.begin(), below.end(), byPriority);
    std::stable_sort(above.begin(), above.end(), byPriority);

    std::vector<RefPtr<EventListener>> ordered = std::move(below);
    // Only nodes below the running scene are collected, so listeners of nodes outside it are left
    // out of the result.
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene != nullptr && !listenersPerNode_.empty()) {
        std::vector<Node*> drawOrder;
        collectInDrawOrder(scene, listenersPerNode_, drawOrder);
        // Walked backwards, so the node drawn last, which appears on top, is asked first. Several
        // listeners on one node keep their registration order.
        for (auto node = drawOrder.rbegin(); node != drawOrder.rend(); ++node) {
            for (const RefPtr<EventListener>& listener : listeners_) {
                if (listener->type_ == type && listener->node_ == *node) ordered.push_back(listener);
            }
        }
    }
    ordered.insert(ordered.end(), above.begin(), above.end());
    return ordered;
}

void EventDispatcher::dispatchTouchPhase(TouchPhase phase, Touch* touch) {
    // Indexed by the numeric value of the phase, so the order here must match that of TouchPhase.
    static constexpr EventTouch::EventCode codes[] = {
        EventTouch::EventCode::BEGAN, EventTouch::EventCode::MOVED, EventTouch::EventCode::ENDED,
        EventTouch::EventCode::CANCELLED};
    EventTouch event(codes[static_cast<int>(phase)], touch);
    const bool finishing = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;

    for (const RefPtr<EventListener>& held : orderedListeners(EventListener::Type::TouchOneByOne)) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(held.get());
        if (!isActive(*listener)) continue;
        event.setCurrentTarget(listener->node_);
        if (phase == TouchPhase::Began) {
            if (!listener->onTouchBegan) continue;
            const bool claimed = listener->onTouchBegan(touch, &event);
            // A listener that refuses the touch, or was removed during its own callback, gets no
            // claim and cannot swallow the touch, but a stop it asked for still counts.
            if (!claimed || !listener->registered_) {
                if (event.isStopped()) break;
                continue;
            }
            listener->claimedTouches_.push_back(touch);
        } else {
            if (!listener->hasClaimed(touch)) continue;
            // The claim ends before the handler runs, so hasClaimed() is already false inside
            // onTouchEnded and onTouchCancelled.
            if (finishing) std::erase(listener->claimedTouches_, touch);
            const auto& handler = phase == TouchPhase::Moved   ? listener->onTouchMoved
                                  : phase == TouchPhase::Ended ? listener->onTouchEnded
                                                               : listener->onTouchCancelled;
            if (handler) handler(touch, &event);
        }
        // If a button on top claims and swallows a touch, the panel below is not asked at Began,
        // has no claim, and so gets none of the later phases either. A missing handler does not
        // prevent swallowing.
        if (listener->swallowTouches_ || event.isStopped()) break;
    }

    if (finishing) {
        // Claims of listeners that were skipped (paused, off stage) end with the touch too.
        for (const RefPtr<EventListener>& listener : listeners_) {
            if (listener->type_ == EventListener::Type::TouchOneByOne) {
                std::erase(static_cast<EventListenerTouchOneByOne*>(listener.get())->claimedTouches_,
                           touch);
            }
        }
    }
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& point) {
    if (activeTouches_.count(id) > 0) {
        // An id that begins again without having ended has its old touch cancelled first, so the
        // listeners that claimed it get a closing call.
        dispatchTouchCancelled(id, activeTouches_[id]->getLocation());
    }
    RefPtr<Touch> touch(new Touch(id, point));
    touch->release(); // the RefPtr holds the only reference
    activeTouches_[id] = touch;
    // While disabled, the touch is tracked but nobody can claim it; enabling the dispatcher
    // halfway through does not bring its later phases to any listener.
    if (enabled_) dispatchTouchPhase(TouchPhase::Began, touch.get());
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& point) {
    auto found = activeTouches_.find(id);
    if (found == activeTouches_.end()) return;
    // This reference keeps the touch alive if a callback ends or cancels the same id during the
    // dispatch.
    RefPtr<Touch> touch = found->second;
    touch->moveTo(point);
    if (enabled_) dispatchTouchPhase(TouchPhase::Moved, touch.get());
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& point) {
    auto found = activeTouches_.find(id);
    if (found == activeTouches_.end()) return;
    RefPtr<Touch> touch = found->second;
    // Taken out before the dispatch, so a callback that begins a new touch with the same id does
    // not cancel this one a second time.
    activeTouches_.erase(found);
    if (touch->getLocation() != point) touch->moveTo(point);
    // Sent even while disabled, so listeners that claimed the touch earlier are not left waiting
    // for its end.
    dispatchTouchPhase(TouchPhase::Ended, touch.get());
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& point) {
    auto found = activeTouches_.find(id);
    if (found == activeTouches_.end()) return;
    RefPtr<Touch> touch = found->second;
    activeTouches_.erase(found);
    if (touch->getLocation() != point) touch->moveTo(point);
    // Cancelling ignores enabled_ as well, which lets cancelAllTouches() reach the claiming
    // listeners in either state.
    dispatchTouchPhase(TouchPhase::Cancelled, touch.get());
}

void EventDispatcher::injectTouch(TouchPhase phase, int id, const Vec2& point) {
    switch (phase) {
    case TouchPhase::Began: dispatchTouchBegan(id, point); break;
    case TouchPhase::Moved: dispatchTouchMoved(id, point); break;
    case TouchPhase::Ended: dispatchTouchEnded(id, point); break;
    case TouchPhase::Cancelled: dispatchTouchCancelled(id, point); break;
    }
}

void EventDispatcher::cancelAllTouches() {
    while (!activeTouches_.empty()) {
        // Fetched anew on each pass, since the call below erases this entry and callbacks may
        // change the map. A callback that keeps beginning touches would keep the loop going.
        auto first = activeTouches_.begin();
        dispatchTouchCancelled(first->first, first->second->getLocation());
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // Events sent while disabled are dropped, not queued.
    if (!enabled_) return;
    EventCustom event(eventName, userData);
    for (const RefPtr<EventListener>& held : orderedListeners(EventListener::Type::Custom)) {
        auto* listener = static_cast<EventListenerCustom*>(held.get());
        // The snapshot holds custom listeners of every name, so the name is matched here. One that
        // an earlier callback removed or paused is skipped, and one added meanwhile waits for the
        // next dispatch.
        if (listener->eventName_ != eventName || !isActive(*listener) || !listener->callback_) {
            continue;
        }
        event.setCurrentTarget(listener->node_);
        listener->callback_(&event);
        if (event.isStopped()) break;
    }
}

} // namespace engine
