#include "server/verify/PostgresProofQueue.h"

#include "server/store/PostgresConnectionPool.h"
#include "server/store/PostgresQuery.h"

namespace gameserver {

namespace {

// Held by each transaction that numbers a board change, until it commits: the numbers then
// commit in the order they were given, and a reader after the last one it saw misses none.
constexpr const char* kBoardChangeLock = "SELECT pg_advisory_xact_lock(8411)";

} // namespace

Enqueued PostgresProofQueue::enqueue(const NewProof& proof) {
    auto db = pool_.lease();
    PgResult inserted(db.get(),
                      "INSERT INTO proof_jobs(uid, level, score, replay_digest, replay) VALUES($1, $2, $3, $4, $5) "
                      "ON CONFLICT (replay_digest) DO NOTHING RETURNING id",
                      {PgParam::number(proof.uid), PgParam::number(proof.claim.level),
                       PgParam::number(proof.claim.score), PgParam::text(proof.replayDigest),
                       PgParam::bytes(proof.compressed)});
    if (!inserted.ok()) return Enqueued::Unavailable;
    return inserted.rows() == 1 ? Enqueued::Queued : Enqueued::Known;
}

std::optional<ProofJob> PostgresProofQueue::take(const std::string& workerId, int leaseSeconds, bool* failed) {
    auto db = pool_.lease();
    // One statement, so the pick and the lease commit together: the row lock is held only
    // for this statement, and the lease deadline keeps the job away from other workers after.
    PgResult taken(db.get(),
                   "UPDATE proof_jobs SET worker_id = $1, attempts = attempts + 1, "
                   "lease_until = clock_timestamp() + make_interval(secs => $2) "
                   "WHERE id = (SELECT id FROM proof_jobs WHERE state = 0 AND "
                   "(lease_until IS NULL OR lease_until < clock_timestamp()) "
                   "ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED) "
                   "RETURNING id, uid, level, score, attempts, replay",
                   {PgParam::text(workerId), PgParam::number(leaseSeconds)});
    if (failed != nullptr) *failed = !taken.ok();
    if (taken.rows() != 1) return std::nullopt;
    auto replay = taken.bytes(0, 5);
    if (!replay) return std::nullopt;
    return ProofJob{taken.integer(0, 0), static_cast<int>(taken.integer(0, 1)), {static_cast<int>(taken.integer(0, 2)), taken.integer(0, 3)}, std::move(*replay), static_cast<int>(taken.integer(0, 4))};
}

bool PostgresProofQueue::finish(std::int64_t jobId, const std::string& workerId, const ProofVerdict& verdict) {
    auto db = pool_.lease();
    if (!pgExecute(db.get(), "BEGIN")) return false;
    bool ok = !verdict.verified || PgResult(db.get(), kBoardChangeLock).ok();
    if (ok) {
        PgResult done(db.get(),
                      "UPDATE proof_jobs SET state = $3, reason = $4, parted_frame = $5, finished_at = now(), "
                      "lease_until = NULL WHERE id = $1 AND worker_id = $2 AND state = 0 RETURNING id",
                      {PgParam::number(jobId), PgParam::text(workerId),
                       PgParam::number(static_cast<int>(verdict.verified ? ProofState::Verified : ProofState::Rejected)),
                       PgParam::text(verdict.verified ? std::string() : verdict.reason),
                       PgParam::number(verdict.partedFrame)});
        ok = done.rows() == 1; // none: the lease went to another worker, or the job is done
    }
    if (ok && verdict.verified) {
        // The job whose replay this verdict leaves without a use: this one when the best held
        // is as good, else the best it replaces (none when nothing is held). The board lock
        // above orders this with every other verified verdict.
        ok = PgResult(db.get(),
                      "UPDATE proof_jobs SET outranked_at = now() WHERE id = ("
                      "SELECT CASE WHEN v.score >= j.score THEN j.id ELSE v.stamp END FROM proof_jobs j "
                      "JOIN verified_scores v ON v.uid = j.uid AND v.level = j.level WHERE j.id = $1)",
                      {PgParam::number(jobId)})
                 .ok();
    }
    if (ok && verdict.verified) {
        // The job's number is its stamp: of two equal verified scores the one uploaded first
        // ranks first.
        ok = PgResult(db.get(),
                      "INSERT INTO verified_scores(uid, level, score, stamp, sequence) "
                      "SELECT uid, level, score, id, nextval('verified_changes') FROM proof_jobs WHERE id = $1 "
                      "ON CONFLICT (uid, level) DO UPDATE SET score = EXCLUDED.score, stamp = EXCLUDED.stamp, "
                      "sequence = EXCLUDED.sequence WHERE verified_scores.score < EXCLUDED.score",
                      {PgParam::number(jobId)})
                 .ok();
    }
    if (!ok) {
        pgExecute(db.get(), "ROLLBACK");
        return false;
    }
    return pgExecute(db.get(), "COMMIT");
}

std::optional<ProofRecord> PostgresProofQueue::record(const std::string& replayDigest) {
    auto db = pool_.lease();
    PgResult found(db.get(),
                   "SELECT state, reason, parted_frame, worker_id, attempts, replay_dropped_at FROM proof_jobs "
                   "WHERE replay_digest = $1",
                   {PgParam::text(replayDigest)});
    if (found.rows() != 1) return std::nullopt;
    return ProofRecord{static_cast<ProofState>(found.integer(0, 0)), found.text(0, 1),
                       static_cast<long>(found.integer(0, 2)), found.text(0, 3), static_cast<int>(found.integer(0, 4)),
                       found.isNull(0, 5)};
}

std::optional<std::vector<VerifiedChange>> PostgresProofQueue::changesAfter(std::int64_t after, int limit) {
    auto db = pool_.lease();
    PgResult rows(db.get(),
                  "SELECT sequence, uid, level, score, stamp FROM verified_scores WHERE sequence > $1 "
                  "ORDER BY sequence LIMIT $2",
                  {PgParam::number(after), PgParam::number(limit)});
    if (!rows.ok()) return std::nullopt;
    std::vector<VerifiedChange> changes;
    changes.reserve(static_cast<std::size_t>(rows.rows()));
    for (int i = 0; i < rows.rows(); ++i) {
        changes.push_back({rows.integer(i, 0),
                           {static_cast<int>(rows.integer(i, 1)), static_cast<int>(rows.integer(i, 2)),
                            rows.integer(i, 3), rows.integer(i, 4)}});
    }
    return changes;
}

std::optional<std::int64_t> PostgresProofQueue::lastChange() {
    auto db = pool_.lease();
    PgResult last(db.get(), "SELECT coalesce(max(sequence), 0) FROM verified_scores");
    if (last.rows() != 1) return std::nullopt;
    return last.integer(0, 0);
}

bool PostgresProofQueue::forEachVerifiedScore(const std::function<void(const LevelScoreRow&)>& visit) {
    auto db = pool_.lease();
    return pgForEachRow(db.get(), "SELECT uid, level, score, stamp FROM verified_scores",
                        [&](const PgResult& slice, int i) {
                            visit({static_cast<int>(slice.integer(i, 0)), static_cast<int>(slice.integer(i, 1)),
                                   slice.integer(i, 2), slice.integer(i, 3)});
                        });
}

std::optional<std::int64_t> PostgresProofQueue::verifiedScore(int uid, int level) {
    auto db = pool_.lease();
    PgResult found(db.get(), "SELECT score FROM verified_scores WHERE uid = $1 AND level = $2",
                   {PgParam::number(uid), PgParam::number(level)});
    if (!found.ok()) return std::nullopt;
    return found.rows() == 1 ? found.integer(0, 0) : 0;
}

std::optional<int> PostgresProofQueue::dropSpentReplays(const ReplayKeepTimes& keep, int limit) {
    // Each kind through its own partial index, oldest first. SKIP LOCKED: server processes
    // sweeping at the same time take different rows and none waits for another.
    static const char* const kDrops[] = {
        "UPDATE proof_jobs SET replay = ''::bytea, replay_dropped_at = now() WHERE id IN (SELECT id FROM proof_jobs "
        "WHERE state = 2 AND replay_dropped_at IS NULL AND finished_at <= now() - make_interval(secs => $1) "
        "ORDER BY finished_at LIMIT $2 FOR UPDATE SKIP LOCKED) RETURNING id",
        "UPDATE proof_jobs SET replay = ''::bytea, replay_dropped_at = now() WHERE id IN (SELECT id FROM proof_jobs "
        "WHERE outranked_at IS NOT NULL AND replay_dropped_at IS NULL AND outranked_at <= now() - make_interval(secs => $1) "
        "ORDER BY outranked_at LIMIT $2 FOR UPDATE SKIP LOCKED) RETURNING id",
    };
    const std::int64_t keepSeconds[] = {keep.rejected.count(), keep.outranked.count()};
    auto db = pool_.lease();
    if (!pgExecute(db.get(), "BEGIN")) return std::nullopt;
    int dropped = 0;
    for (int kind = 0; kind < 2 && dropped < limit; ++kind) {
        PgResult drop(db.get(), kDrops[kind], {PgParam::number(keepSeconds[kind]), PgParam::number(limit - dropped)});
        if (!drop.ok()) {
            pgExecute(db.get(), "ROLLBACK");
            return std::nullopt;
        }
        dropped += drop.rows();
    }
    if (!pgExecute(db.get(), "COMMIT")) return std::nullopt;
    return dropped;
}

} // namespace gameserver
