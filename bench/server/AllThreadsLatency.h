#pragma once
// Request times from every thread of a multi-threaded benchmark, reported as percentiles over
// all of them (p50_us, p99_us, max_us) rather than a median per thread averaged.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace serverbench {

inline double percentileMicros(std::vector<double>& samples, double fraction) {
    if (samples.empty()) return 0;
    const auto at = static_cast<long>(static_cast<double>(samples.size() - 1) * fraction);
    std::nth_element(samples.begin(), samples.begin() + at, samples.end());
    return samples[static_cast<size_t>(at)];
}

// One per benchmark function (a static): every thread calls start() before its timed loop
// and finish() after it with its own samples.
class AllThreadsLatency {
public:
    // Thread 0 forgets the previous run; the timed loop's start waits for every thread, so no
    // thread adds before this.
    void start(const benchmark::State& state) {
        if (state.thread_index() != 0) return;
        std::lock_guard lock(mutex_);
        samples_.clear();
        done_ = 0;
    }
    // Adds the thread's samples; thread 0 then waits for the others and sets the counters.
    void finish(benchmark::State& state, const std::vector<double>& micros) {
        {
            std::lock_guard lock(mutex_);
            samples_.insert(samples_.end(), micros.begin(), micros.end());
        }
        ++done_;
        if (state.thread_index() != 0) return;
        while (done_.load() < state.threads()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::lock_guard lock(mutex_);
        state.counters["p50_us"] = percentileMicros(samples_, 0.50);
        state.counters["p99_us"] = percentileMicros(samples_, 0.99);
        state.counters["max_us"] = samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end());
    }

private:
    std::mutex mutex_;
    std::vector<double> samples_;
    std::atomic<int> done_{0};
};

} // namespace serverbench
