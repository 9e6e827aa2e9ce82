#pragma once
// A verification worker on a thread of its own inside the server (the one-process default):
// the judge is made on that thread and used there only, as the game's engine requires.

#include "server/verify/VerifyWorker.h"

#include <thread>

namespace gameserver {

class VerifyThread {
public:
    // The queue outlives the thread.
    VerifyThread(ProofQueue& queue, ReplayJudgeFactory makeJudge, VerifyWorkerSettings settings);
    ~VerifyThread(); // stops after the job at hand and joins
    VerifyThread(const VerifyThread&) = delete;
    VerifyThread& operator=(const VerifyThread&) = delete;

private:
    StopFlag stop_;
    std::thread thread_;
};

} // namespace gameserver
