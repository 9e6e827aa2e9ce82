/*
 * A thread polls the queue every interval and offers board changes to the rank index in sequence
 * order until it has caught up.
 */
#include "server/verify/BoardFeeder.h"

#include "server/rank/RankIndex.h"

namespace gameserver {

namespace {
constexpr int kChangesPerRead = 1000;
}

// thread_ is declared last, so the loop starts only after the cursor, interval and stop flag are
// built.
BoardFeeder::BoardFeeder(ProofQueue& queue, RankIndex& ranks, std::int64_t after, std::chrono::milliseconds interval)
    : queue_(queue), ranks_(ranks), cursor_(after), interval_(interval), thread_([this] { loop(); }) {}

BoardFeeder::~BoardFeeder() {
    stop_.stop();
    if (thread_.joinable()) thread_.join();
}

bool BoardFeeder::carry() {
    for (;;) {
        auto changes = queue_.changesAfter(cursor_.load(), kChangesPerRead);
        if (!changes) return false;
        for (const VerifiedChange& change : *changes) {
            const LevelScoreRow& row = change.row;
            if (!ranks_.offer(row.level, row.uid, row.score, row.stamp)) return false;
            cursor_.store(change.sequence);
        }
        // A short page ends the round: 2500 changes take reads of 1000, 1000 and 500.
        if (changes->size() < static_cast<std::size_t>(kChangesPerRead)) return true;
    }
}

void BoardFeeder::loop() {
    while (!stop_.waitFor(interval_)) carry();
}

} // namespace gameserver
