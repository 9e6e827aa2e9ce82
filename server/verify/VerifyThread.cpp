/*
 * Makes the judge and the worker inside the thread's function and runs rounds until the destructor
 * raises the flag.
 */
#include "server/verify/VerifyThread.h"

#include "engine/base/Log.h"

namespace gameserver {

// stop_ is declared before thread_, so it exists when the lambda starts to use it.
VerifyThread::VerifyThread(ProofQueue& queue, ReplayJudgeFactory makeJudge, VerifyWorkerSettings settings)
    : thread_([this, &queue, makeJudge = std::move(makeJudge), settings = std::move(settings)] {
          ReplayJudge judge = makeJudge();
          if (!judge) {
              engine::log("verify: no judge could be made; proofs wait for a worker");
              return;
          }
          VerifyWorker worker(queue, std::move(judge), settings);
          worker.run(stop_);
      }) {}

VerifyThread::~VerifyThread() {
    stop_.stop();
    if (thread_.joinable()) thread_.join();
}

} // namespace gameserver
