/*
 * Moves jobs from the queue through the judge and back as verdicts. run() repeats runOnce(), which
 * takes a job, calls judge() and has the queue record the result; the outcome of the round decides
 * whether to go on at once, wait or end.
 */
#include "server/verify/VerifyWorker.h"

#include "engine/base/Log.h"
#include "server/verify/CappedInflate.h"

namespace gameserver {

VerifyWorker::VerifyWorker(ProofQueue& queue, ReplayJudge judge, VerifyWorkerSettings settings)
    : queue_(queue), judge_(std::move(judge)), settings_(std::move(settings)) {}

ProofVerdict VerifyWorker::judge(const ProofJob& job) {
    // attempts counts this take too: with a limit of 5, the sixth take is rejected without
    // touching the replay.
    if (job.attempts > settings_.maxAttempts) return {false, kReasonAbandoned, -1};
    std::string replay;
    // The upload was inflated once already; a job is still never trusted past the cap.
    if (inflateCapped(job.compressed, settings_.maxReplayBytes, replay) != Inflated::Whole)
        return {false, kReasonUnreadable, -1};
    return judge_(replay, job.claim);
}

WorkerRound VerifyWorker::runOnce() {
    bool failed = false;
    auto job = queue_.take(settings_.workerId, settings_.leaseSeconds, &failed);
    if (!job) return failed ? WorkerRound::Failed : WorkerRound::Idle;
    const ProofVerdict verdict = judge(*job);
    // An unrecorded verdict counts neither as verified nor as rejected, and the round reports
    // Failed so that run() pauses.
    if (!queue_.finish(job->id, settings_.workerId, verdict)) {
        engine::log("verify: the verdict of job %lld was not recorded (lease lost or database down)",
                    static_cast<long long>(job->id));
        return WorkerRound::Failed;
    }
    if (verdict.verified) {
        ++verified_;
    } else {
        ++rejected_;
        engine::log("verify: job %lld rejected: %s (frame %ld)", static_cast<long long>(job->id),
                    verdict.reason.c_str(), verdict.partedFrame);
    }
    return WorkerRound::Finished;
}

void VerifyWorker::run(StopFlag& stop, bool exitWhenIdle) {
    while (!stop.stopped()) {
        const WorkerRound round = runOnce();
        if (round == WorkerRound::Finished) continue;
        // A failed round doesn't end the loop here, so a database error isn't mistaken for an
        // empty queue.
        if (round == WorkerRound::Idle && exitWhenIdle) return;
        if (stop.waitFor(settings_.idleWait)) return;
    }
}

} // namespace gameserver
