/*
 * Gathers functions under a mutex and runs them in batches on whichever thread calls drain.
 */
#include "engine/base/MainThreadQueue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::getInstance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> function) {
    // An empty function would throw when drain called it.
    if (!function) return;
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(function));
}

size_t MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Takes the whole queue at once; from here on clear and pending no longer see these
        // functions.
        batch.swap(queue_);
    }
    // Run outside the lock: a function may post again.
    for (std::function<void()>& function : batch) function();
    return batch.size();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

void MainThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
}

} // namespace engine
