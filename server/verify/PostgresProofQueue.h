#pragma once
// The verification queue in the shared PostgreSQL database. Workers on any machine take jobs
// with FOR UPDATE SKIP LOCKED, so two never take the same one and none waits for another;
// lease deadlines are the database's clock, the one clock every worker shares. A verified
// score's board change is numbered under a transaction lock, so the numbers commit in order.

#include "server/verify/ProofQueue.h"

namespace gameserver {

class PostgresConnectionPool;

class PostgresProofQueue : public ProofQueue {
public:
    // The pool outlives the queue.
    explicit PostgresProofQueue(PostgresConnectionPool& pool) : pool_(pool) {}

    Enqueued enqueue(const NewProof& proof) override;
    std::optional<ProofJob> take(const std::string& workerId, int leaseSeconds, bool* failed = nullptr) override;
    bool finish(std::int64_t jobId, const std::string& workerId, const ProofVerdict& verdict) override;
    std::optional<ProofRecord> record(const std::string& replayDigest) override;
    std::optional<std::vector<VerifiedChange>> changesAfter(std::int64_t after, int limit) override;
    std::optional<std::int64_t> lastChange() override;
    bool forEachVerifiedScore(const std::function<void(const LevelScoreRow&)>& visit) override;
    std::optional<std::int64_t> verifiedScore(int uid, int level) override;
    std::optional<int> dropSpentReplays(const ReplayKeepTimes& keep, int limit) override;

private:
    PostgresConnectionPool& pool_;
};

} // namespace gameserver
