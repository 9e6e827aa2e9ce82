#pragma once
// One verification worker: takes a job under its lease, inflates the replay (up to the cap),
// has the judge re-play it and records the verdict. A job taken more often than the attempts
// allow without a verdict (its workers died on it each time) is rejected as abandoned, so
// one poisoned replay cannot stall the workers for ever.

#include "server/verify/ProofQueue.h"
#include "server/verify/ProofVerdict.h"
#include "server/verify/StopFlag.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace gameserver {

struct VerifyWorkerSettings {
    std::string workerId;                         // unique among the workers of a database
    int leaseSeconds = 60;                        // how long a job is this worker's alone
    std::size_t maxReplayBytes = 4 * 1024 * 1024; // the inflated replay's cap
    int maxAttempts = 5;                          // takes of one job before it is abandoned
    std::chrono::milliseconds idleWait{200};      // the pause when no job waits
};

// What one round did.
enum class WorkerRound { Finished, // a job got its verdict
                         Idle,     // no job waits
                         Failed }; // the database failed, or the lease was lost

class VerifyWorker {
public:
    VerifyWorker(ProofQueue& queue, ReplayJudge judge, VerifyWorkerSettings settings);

    WorkerRound runOnce();
    // Rounds until the flag is raised (pausing when idle or failing); with exitWhenIdle, also
    // until no job waits.
    void run(StopFlag& stop, bool exitWhenIdle = false);

    std::uint64_t verified() const { return verified_; }
    std::uint64_t rejected() const { return rejected_; }

private:
    ProofVerdict judge(const ProofJob& job);

    ProofQueue& queue_;
    ReplayJudge judge_;
    VerifyWorkerSettings settings_;
    std::uint64_t verified_ = 0;
    std::uint64_t rejected_ = 0;
};

} // namespace gameserver
