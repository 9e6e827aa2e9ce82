/*
 * Delivers each post synchronously to the observers of its name. Observers are shared between
 * observers_ and the snapshot of a running post, so a removal sets the removed flag before
 * erasing: the list loses the entry at once, and a post already under way sees the flag and skips
 * it.
 */
#include "engine/core/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter center;
    return &center;
}

// A repeated target and name pair is ignored and its new callback dropped, so changing a callback
// needs removeObserver first.
void NotificationCenter::addObserver(const void* target, const std::string& name,
                                     NotificationCallback callback) {
    if (hasObserver(target, name)) return;
    observers_.push_back(std::make_shared<Observer>(Observer{target, name, std::move(callback)}));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& observer) {
        if (observer->target != target || observer->name != name) return false;
        observer->removed = true;
        return true;
    });
}

int NotificationCenter::removeAllObservers(const void* target) {
    int count = 0;
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& observer) {
        if (observer->target != target) return false;
        observer->removed = true;
        ++count;
        return true;
    });
    return count;
}

void NotificationCenter::removeAllObservers() {
    for (const auto& observer : observers_) observer->removed = true;
    observers_.clear();
}

// Callbacks may post again: a nested post takes its own snapshot, so it also reaches observers
// added since the outer one began.
void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // A snapshot keeps each observer (and its callback) alive for the whole post, whatever the
    // callbacks remove; the removed flag keeps a removed observer from being called.
    std::vector<std::shared_ptr<Observer>> listening;
    for (const auto& observer : observers_) {
        if (observer->name == name) listening.push_back(observer);
    }
    for (const auto& observer : listening) {
        if (!observer->removed && observer->callback) observer->callback(object);
    }
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(), [&](const auto& observer) {
        return observer->target == target && observer->name == name;
    });
}

} // namespace engine
