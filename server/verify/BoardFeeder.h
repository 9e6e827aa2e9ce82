#pragma once
// Carries verified scores from the database onto this server's rank boards. Workers (in this
// process or on other machines) write verdicts to the database only; the feeder reads the
// board changes numbered after the last one it carried, every interval, and offers them to
// the rank index. Offers repeat harmlessly, so several servers feeding one shared index, or a
// change carried twice, do no harm; a change the index refused is carried again next round.

#include "server/verify/ProofQueue.h"
#include "server/verify/StopFlag.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace gameserver {

class RankIndex;

class BoardFeeder {
public:
    // Starts after change number `after` (what the boards were rebuilt with may be carried
    // again: harmless). Both outlive the feeder.
    BoardFeeder(ProofQueue& queue, RankIndex& ranks, std::int64_t after,
                std::chrono::milliseconds interval = std::chrono::milliseconds(100));
    ~BoardFeeder(); // stops and joins
    BoardFeeder(const BoardFeeder&) = delete;
    BoardFeeder& operator=(const BoardFeeder&) = delete;

    // One round now: the changes after the last carried, offered; false when the database or
    // the index failed (the rest waits for the next round).
    bool carry();
    std::int64_t carried() const { return cursor_.load(); }

private:
    void loop();

    ProofQueue& queue_;
    RankIndex& ranks_;
    std::atomic<std::int64_t> cursor_;
    std::chrono::milliseconds interval_;
    StopFlag stop_;
    std::thread thread_;
};

} // namespace gameserver
