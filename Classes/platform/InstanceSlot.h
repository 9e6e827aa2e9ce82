#pragma once
// The slot of one of the game's managers that live as a single instance: made on first use,
// deleted by the manager's destroy function (the game restarts its tallies that way) and made
// afresh by the next use. Main thread only, as the managers are.
//
//     ScoreManager* ScoreManager::getInstance() {
//         return instanceSlot<ScoreManager>().getOrMake([] { return std::unique_ptr<ScoreManager>(new ScoreManager()); });
//     }

#include <memory>

template <class T>
class InstanceSlot {
public:
    // The instance; `make` (returning std::unique_ptr<T>) makes it when the slot is empty.
    template <class Make>
    T* getOrMake(Make&& make) {
        if (!instance_) instance_ = make();
        return instance_.get();
    }
    // Deletes the instance, if any.
    void reset() { instance_.reset(); }

private:
    std::unique_ptr<T> instance_;
};

// The process-wide slot of T; `Tag` tells apart several slots of one type.
template <class T, int Tag = 0>
InstanceSlot<T>& instanceSlot() {
    static InstanceSlot<T> slot;
    return slot;
}
