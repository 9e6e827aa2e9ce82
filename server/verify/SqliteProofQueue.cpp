/*
 * Keeps proof jobs and the best verified score per user and level in SQLite. A job goes in through
 * enqueue(), is leased by take() and closed by finish(), which also updates verified_scores when
 * the verdict is good. Changes run as callbacks on the shared writer, so the steps of one callback
 * belong together; lookups lease a reader connection for the length of the call. Saved scores
 * carry a growing sequence number, which lets a reader follow them with lastChange() and
 * changesAfter(). dropSpentReplays() later empties the replay bytes of finished jobs but keeps
 * their rows.
 */
#include "server/verify/SqliteProofQueue.h"

#include "server/store/GroupCommit.h"
#include "server/store/SqliteReaderPool.h"

#include <chrono>

namespace gameserver {

namespace {

// Wall clock time, because the values are stored in the file and compared again later, possibly by
// another run of the process.
std::int64_t nowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t number(int value) { return static_cast<std::int64_t>(value); }

} // namespace

Enqueued SqliteProofQueue::enqueue(const NewProof& proof) {
    bool queued = false;
    const bool ok = writer_.run([&](SqliteConnection& db) {
        auto insert = db.query("INSERT OR IGNORE INTO proof_jobs(uid, level, score, replay_digest, replay, "
                               "created_at) VALUES(?, ?, ?, ?, ?, ?)");
        if (!insert) return false;
        insert->bind(1, number(proof.uid))
            .bind(2, number(proof.claim.level))
            .bind(3, proof.claim.score)
            .bind(4, proof.replayDigest)
            .bindBlob(5, proof.compressed)
            .bind(6, nowMicros());
        if (!insert->run()) return false;
        // An insert ignored as a duplicate changes no row, so a count of 0 leaves queued false and
        // the caller gets Known.
        queued = db.changes() == 1;
        return true;
    });
    if (!ok) return Enqueued::Unavailable;
    return queued ? Enqueued::Queued : Enqueued::Known;
}

// Picks the lowest job id that is still open and whose lease has run out, then leases it in the
// same writer callback, so that no other take() through this writer comes between the two steps.
// An empty result means either no job or a failure; the failed flag tells them apart.
std::optional<ProofJob> SqliteProofQueue::take(const std::string& workerId, int leaseSeconds, bool* failed) {
    std::optional<ProofJob> job;
    const bool ok = writer_.run([&](SqliteConnection& db) {
        const std::int64_t now = nowMicros();
        {
            auto waiting = db.query("SELECT id, uid, level, score, replay, attempts FROM proof_jobs "
                                    "WHERE state = 0 AND lease_until < ? ORDER BY id LIMIT 1");
            if (!waiting) return false;
            waiting->bind(1, now);
            // No row is a normal outcome: the callback succeeds with job left empty. A failed step
            // makes it return false instead.
            if (!waiting->step()) return !waiting->failed();
            // The row still holds the count before this take, so one is added here to match the
            // update below: a first take reports 1.
            job = ProofJob{waiting->integer(0), static_cast<int>(waiting->integer(1)), {static_cast<int>(waiting->integer(2)), waiting->integer(3)}, waiting->text(4), static_cast<int>(waiting->integer(5)) + 1};
        }
        auto lease = db.query("UPDATE proof_jobs SET worker_id = ?, lease_until = ?, attempts = attempts + 1 "
                              "WHERE id = ?");
        if (!lease) return false;
        // The lease is given in seconds and stored in microseconds: 60 becomes now + 60,000,000.
        lease->bind(1, workerId).bind(2, now + static_cast<std::int64_t>(leaseSeconds) * 1000000).bind(3, job->id);
        return lease->run();
    });
    if (failed != nullptr) *failed = !ok;
    // job may already be filled when the lease update fails, so it must not be handed out without
    // a lease.
    if (!ok) return std::nullopt;
    return job;
}

// Closes the job first, then compares its score with the best one held, and saves it if it is
// better. The update matches on worker and open state but not on the deadline, so a worker that is
// late can still finish as long as nobody else has taken the job.
bool SqliteProofQueue::finish(std::int64_t jobId, const std::string& workerId, const ProofVerdict& verdict) {
    return writer_.run([&](SqliteConnection& db) {
        int uid = 0;
        int level = 0;
        std::int64_t score = 0;
        {
            auto done = db.query("UPDATE proof_jobs SET state = ?, reason = ?, parted_frame = ?, finished_at = ?, "
                                 "lease_until = 0 WHERE id = ? AND worker_id = ? AND state = 0 "
                                 "RETURNING uid, level, score");
            if (!done) return false;
            done->bind(1, number(static_cast<int>(verdict.verified ? ProofState::Verified : ProofState::Rejected)))
                .bind(2, verdict.verified ? std::string() : verdict.reason)
                .bind(3, static_cast<std::int64_t>(verdict.partedFrame))
                .bind(4, nowMicros())
                .bind(5, jobId)
                .bind(6, workerId);
            if (!done->step()) return false; // the lease went to another worker, or the job is done
            // The score comes from the job's row, not from the worker, so a verdict can't change
            // what was claimed at upload.
            uid = static_cast<int>(done->integer(0));
            level = static_cast<int>(done->integer(1));
            score = done->integer(2);
        }
        if (!verdict.verified) return true;
        // The job whose replay this verdict leaves without a use: this one when the best held
        // is as good, else the best it replaces.
        std::int64_t outranked = 0;
        {
            auto held = db.query("SELECT score, stamp FROM verified_scores WHERE uid = ? AND level = ?");
            if (!held) return false;
            held->bind(1, number(uid)).bind(2, number(level));
            // The stamp of a held score is the id of the job that earned it. With 900 held, a new
            // 900 marks this job as outranked; a new 1000 marks the job behind the 900. With
            // nothing held, outranked stays 0 and the marking is skipped.
            if (held->step()) outranked = held->integer(0) >= score ? jobId : held->integer(1);
            if (held->failed()) return false;
        }
        if (outranked != 0) {
            auto mark = db.query("UPDATE proof_jobs SET outranked_at = ? WHERE id = ?");
            if (!mark) return false;
            mark->bind(1, nowMicros()).bind(2, outranked);
            if (!mark->run()) return false;
            // The held score stands, so its row and sequence stay as they are and changesAfter()
            // reports nothing new.
            if (outranked == jobId) return true;
        }
        // The job's number is its stamp: of two equal verified scores the one uploaded first
        // ranks first. One writer, so the next sequence number is the largest plus one.
        auto save = db.query("INSERT OR REPLACE INTO verified_scores(uid, level, score, stamp, sequence) "
                             "VALUES(?, ?, ?, ?, (SELECT coalesce(max(sequence), 0) + 1 FROM verified_scores))");
        if (!save) return false;
        save->bind(1, number(uid)).bind(2, number(level)).bind(3, score).bind(4, jobId);
        return save->run();
    });
}

// Nothing is returned both for an unknown digest and for a failed read; the caller can't tell
// which it was. The last column is worked out by the query: 1 while the replay bytes are still
// kept, 0 once they were dropped.
std::optional<ProofRecord> SqliteProofQueue::record(const std::string& replayDigest) {
    auto db = readers_.lease();
    if (!db) return std::nullopt;
    auto query = db->query("SELECT state, reason, parted_frame, worker_id, attempts, replay_dropped_at = 0 "
                           "FROM proof_jobs WHERE replay_digest = ?");
    if (!query) return std::nullopt;
    query->bind(1, replayDigest);
    if (!query->step()) return std::nullopt;
    return ProofRecord{static_cast<ProofState>(query->integer(0)), query->text(1),
                       static_cast<long>(query->integer(2)), query->text(3), static_cast<int>(query->integer(4)),
                       query->integer(5) != 0};
}

// Pass the last sequence already handled to get what follows it. Replacing a score gives its row a
// new sequence, so numbers can have gaps: after a save at 3 is replaced at 5, a reader at 2 sees
// just the 5.
std::optional<std::vector<VerifiedChange>> SqliteProofQueue::changesAfter(std::int64_t after, int limit) {
    auto db = readers_.lease();
    if (!db) return std::nullopt;
    auto query = db->query("SELECT sequence, uid, level, score, stamp FROM verified_scores WHERE sequence > ? "
                           "ORDER BY sequence LIMIT ?");
    if (!query) return std::nullopt;
    query->bind(1, after).bind(2, number(limit));
    std::vector<VerifiedChange> changes;
    while (query->step()) {
        changes.push_back({query->integer(0),
                           {static_cast<int>(query->integer(1)), static_cast<int>(query->integer(2)),
                            query->integer(3), query->integer(4)}});
    }
    // A read that breaks off midway gives nothing rather than a short list, which would look like
    // the end of the changes.
    if (query->failed()) return std::nullopt;
    return changes;
}

// An empty table gives 0, the starting point from which changesAfter() returns the first change;
// nothing means the read failed.
std::optional<std::int64_t> SqliteProofQueue::lastChange() {
    auto db = readers_.lease();
    if (!db) return std::nullopt;
    auto query = db->query("SELECT coalesce(max(sequence), 0) FROM verified_scores");
    if (!query || !query->step()) return std::nullopt;
    return query->integer(0);
}

// visit runs while the reader is leased and the query is open. On false it may already have been
// called for some rows, so the caller must not take those for the whole table.
bool SqliteProofQueue::forEachVerifiedScore(const std::function<void(const LevelScoreRow&)>& visit) {
    auto db = readers_.lease();
    if (!db) return false;
    auto query = db->query("SELECT uid, level, score, stamp FROM verified_scores");
    if (!query) return false;
    while (query->step()) {
        visit({static_cast<int>(query->integer(0)), static_cast<int>(query->integer(1)), query->integer(2),
               query->integer(3)});
    }
    return !query->failed();
}

// A user without a verified score on the level gets 0, while a failed read gives nothing.
std::optional<std::int64_t> SqliteProofQueue::verifiedScore(int uid, int level) {
    auto db = readers_.lease();
    if (!db) return std::nullopt;
    auto query = db->query("SELECT score FROM verified_scores WHERE uid = ? AND level = ?");
    if (!query) return std::nullopt;
    query->bind(1, number(uid)).bind(2, number(level));
    if (query->step()) return query->integer(0);
    if (query->failed()) return std::nullopt;
    return 0;
}

// Empties the replay of rejected jobs first, then of outranked ones, with one limit for both. The
// rows stay, so record() still finds their verdicts, and setting replay_dropped_at keeps them out
// of later passes.
std::optional<int> SqliteProofQueue::dropSpentReplays(const ReplayKeepTimes& keep, int limit) {
    // Each kind through its own partial index, oldest first; the terms of each index's
    // condition are spelled as in the index, so the planner takes it.
    static const char* const kDrops[] = {
        "UPDATE proof_jobs SET replay = x'', replay_dropped_at = ?1 WHERE id IN (SELECT id FROM proof_jobs "
        "WHERE state = 2 AND replay_dropped_at = 0 AND finished_at <= ?2 ORDER BY finished_at LIMIT ?3)",
        "UPDATE proof_jobs SET replay = x'', replay_dropped_at = ?1 WHERE id IN (SELECT id FROM proof_jobs "
        "WHERE outranked_at > 0 AND replay_dropped_at = 0 AND outranked_at <= ?2 ORDER BY outranked_at LIMIT ?3)",
    };
    int dropped = 0;
    const bool ok = writer_.run([&](SqliteConnection& db) {
        dropped = 0;
        const std::int64_t now = nowMicros();
        // Cutoffs in the order of kDrops: a job goes once its time is at or before now minus the
        // keep time of its kind.
        const std::int64_t before[] = {now - std::chrono::microseconds(keep.rejected).count(),
                                       now - std::chrono::microseconds(keep.outranked).count()};
        for (int kind = 0; kind < 2 && dropped < limit; ++kind) {
            auto drop = db.query(kDrops[kind]);
            if (!drop) return false;
            // The second kind gets what the first left over: with a limit of 500 and 200 rejected
            // replays dropped, up to 300 outranked ones follow.
            drop->bind(1, now).bind(2, before[kind]).bind(3, number(limit - dropped));
            if (!drop->run()) return false;
            dropped += db.changes();
        }
        return true;
    });
    if (!ok) return std::nullopt;
    return dropped;
}

} // namespace gameserver
