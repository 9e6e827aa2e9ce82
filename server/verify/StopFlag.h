#pragma once
// A stop request that a waiting loop sees at once: the loop waits between its rounds with
// waitFor(), which returns as soon as stop() is called from any thread.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace gameserver {

class StopFlag {
public:
    void stop() {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            stopped_ = true;
        }
        wake_.notify_all();
    }
    bool stopped() const {
        std::lock_guard<std::mutex> hold(mutex_);
        return stopped_;
    }
    // Waits up to the time; true when a stop was asked (before or during the wait).
    bool waitFor(std::chrono::milliseconds time) {
        std::unique_lock<std::mutex> hold(mutex_);
        return wake_.wait_for(hold, time, [this] { return stopped_; });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
};

} // namespace gameserver
