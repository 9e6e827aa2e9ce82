#pragma once
// The verification queue in the SQLite file of the one-process server, beside the store's
// tables: writes go through the store's one writer (so they commit with its batches), reads
// through its reader pool. Lease deadlines are this machine's clock: only this process's
// workers take jobs from the file.

#include "server/verify/ProofQueue.h"

namespace gameserver {

class GroupCommit;
class SqliteReaderPool;

class SqliteProofQueue : public ProofQueue {
public:
    // Both outlive the queue (they belong to the SQLite store).
    SqliteProofQueue(GroupCommit& writer, SqliteReaderPool& readers) : writer_(writer), readers_(readers) {}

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
    GroupCommit& writer_;
    SqliteReaderPool& readers_;
};

} // namespace gameserver
