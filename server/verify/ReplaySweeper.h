#pragma once
// Drops the replays the server no longer needs (ProofQueue::dropSpentReplays), on a thread of
// its own: a pass of at most a bounded number of rows, one transaction each, so the sweep never
// holds the database's writer long; passes follow each other after a short pause while a
// backlog lasts (a database that kept every replay so far), then one every interval. Server
// processes sharing one database may all sweep: they take different rows.

#include "server/verify/ProofQueue.h"
#include "server/verify/StopFlag.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>

namespace gameserver {

struct ReplaySweepSettings {
    ReplayKeepTimes keep;
    int rowsPerPass = 500;
    std::chrono::milliseconds interval{60'000};  // between passes once no backlog is left
    std::chrono::milliseconds backlogPause{100}; // between full passes
};

class ReplaySweeper {
public:
    // The queue outlives the sweeper. The first pass runs at once.
    ReplaySweeper(ProofQueue& queue, ReplaySweepSettings settings);
    ~ReplaySweeper(); // stops after the pass at hand and joins
    ReplaySweeper(const ReplaySweeper&) = delete;
    ReplaySweeper& operator=(const ReplaySweeper&) = delete;

    // Replays dropped by this sweeper so far.
    std::uint64_t dropped() const { return dropped_.load(); }

private:
    void loop();

    ProofQueue& queue_;
    ReplaySweepSettings settings_;
    std::atomic<std::uint64_t> dropped_{0};
    StopFlag stop_;
    std::thread thread_;
};

} // namespace gameserver
