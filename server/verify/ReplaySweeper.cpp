/*
 * Runs a background loop that has the queue drop spent replays, adds up the counts and waits until
 * the next pass or a stop.
 */
#include "server/verify/ReplaySweeper.h"

#include "engine/base/Log.h"

namespace gameserver {

// thread_ is the last member declared, so the flag and the counter exist before loop() uses them.
ReplaySweeper::ReplaySweeper(ProofQueue& queue, ReplaySweepSettings settings)
    : queue_(queue), settings_(settings), thread_([this] { loop(); }) {}

ReplaySweeper::~ReplaySweeper() {
    stop_.stop();
    if (thread_.joinable()) thread_.join();
}

void ReplaySweeper::loop() {
    std::uint64_t run = 0; // dropped since the last quiet pass, for one log line per backlog
    bool failing = false;
    while (!stop_.stopped()) {
        const std::optional<int> dropped = queue_.dropSpentReplays(settings_.keep, settings_.rowsPerPass);
        if (!dropped && !failing) engine::log("retention: a sweep of spent replays failed; tried again later");
        // Kept between passes so that a row of failures logs once, until a pass succeeds.
        failing = !dropped;
        // With 500 rows per pass, 500 dropped means more may wait; 499 ends the backlog.
        const bool full = dropped && *dropped >= settings_.rowsPerPass;
        if (dropped) {
            dropped_ += static_cast<std::uint64_t>(*dropped);
            run += static_cast<std::uint64_t>(*dropped);
        }
        if (!full && run > 0) {
            engine::log("retention: dropped %llu spent replays", static_cast<unsigned long long>(run));
            run = 0;
        }
        if (stop_.waitFor(full ? settings_.backlogPause : settings_.interval)) return;
    }
}

} // namespace gameserver
