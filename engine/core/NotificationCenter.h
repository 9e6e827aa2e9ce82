#pragma once
// Named notifications: observers register a callback for a name, and a post calls every
// observer of that name synchronously, in the order they registered, with the posted object.
//
// Observers are identified by a target pointer (usually the observing node or manager) and are
// not retained: an observer must remove itself before it dies (onExit or its destructor).
// Adding or removing observers during a post is safe: a removed observer is not called again,
// not even later in the same post; one added during a post first hears the next post.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Ref;

using NotificationCallback = std::function<void(Ref* object)>;

class NotificationCenter {
public:
    static NotificationCenter* getInstance();

    // Registers the callback; a target that observes the name already keeps its first one.
    void addObserver(const void* target, const std::string& name, NotificationCallback callback);
    void removeObserver(const void* target, const std::string& name);
    // Removes every observer of the target; returns how many there were.
    int removeAllObservers(const void* target);
    // Removes every observer of everyone.
    void removeAllObservers();

    void postNotification(const std::string& name, Ref* object = nullptr);

    bool hasObserver(const void* target, const std::string& name) const;
    size_t getObserverCount() const { return observers_.size(); }

private:
    struct Observer {
        const void* target;
        std::string name;
        NotificationCallback callback;
        bool removed = false;
    };

    std::vector<std::shared_ptr<Observer>> observers_; // in registration order
};

} // namespace engine
