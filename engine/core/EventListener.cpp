/*
 * Builds touch and custom-event listeners as autoreleased objects, and copies them through the
 * same factories, so a copy starts with fresh registration state and carries over just its
 * handlers and settings.
 */
#include "engine/core/EventListener.h"

#include <algorithm>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

// Claimed touches are not copied: the clone gets no move or end for a finger the original is
// tracking.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    EventListenerTouchOneByOne* copy = create();
    if (copy == nullptr) return nullptr;
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->swallowTouches_ = swallowTouches_;
    return copy;
}

// Compares addresses, so the same Touch object must be passed for the finger's whole life.
bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(claimedTouches_.begin(), claimedTouches_.end(), touch) != claimedTouches_.end();
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    return createAutoreleased<EventListenerCustom>(eventName, std::move(callback));
}

bool EventListenerCustom::init(const std::string& eventName,
                               std::function<void(EventCustom*)> callback) {
    eventName_ = eventName;
    callback_ = std::move(callback);
    return true;
}

// Copies the callback, so the original keeps its own.
EventListenerCustom* EventListenerCustom::clone() const {
    return create(eventName_, callback_);
}

} // namespace engine
