#pragma once
// The one thread-safe entry into the engine: any thread posts a function, and the Director runs
// it on the main thread during the next frame. Worker threads (HTTP transfers, background
// texture loads) hand their results back this way.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    static MainThreadQueue& getInstance();

    // Queues the function; safe from any thread.
    void post(std::function<void()> function);

    // Runs every function queued before the call, in posting order, on the calling thread.
    // Functions posted while draining wait for the next drain. Returns how many ran.
    size_t drain();

    size_t pending() const;
    // Drops every queued function without running it (used when the engine shuts down).
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

} // namespace engine
