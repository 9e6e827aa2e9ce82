#pragma once
// The verification queue: each uploaded proof is a job that a worker takes under a lease (its
// worker id and a deadline), re-plays and finishes with a verdict. A worker that dies loses
// nothing: when its lease runs out the job is taken again by whoever asks next. Each replay is
// known by the digest of its text, so the same replay is queued once, whoever sends it.
//
// A verified score also lands on the verified boards (the better of it and the verified best
// held); every change there gets the next number of one growing sequence, in commit order,
// so a reader that remembers the last number it saw misses none.
//
// Once a job has its verdict its replay's body is kept only while it may be needed: a
// player's verified best on a level keeps it, a rejected one keeps it for a while (for an
// operator to look at), and a verified one that is not, or is no longer, its player's best is
// dropped soon after. The digest, claim and verdict stay, so the same replay is still refused.
// Safe from any thread.

#include "server/store/Store.h"
#include "server/verify/ProofVerdict.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gameserver {

enum class ProofState : int { Pending = 0,
                              Verified = 1,
                              Rejected = 2 };

// "pending", "verified", "rejected": the upload's answer.
const char* proofStateName(ProofState state);

struct NewProof {
    int uid = 0;
    ProofClaim claim;
    std::string replayDigest; // SHA-256 of the replay's text, hex
    std::string compressed;   // the replay as uploaded (zlib)
};

enum class Enqueued { Queued,
                      Known, // this replay was sent before (by anyone): nothing changed
                      Unavailable };

// A job a worker holds.
struct ProofJob {
    std::int64_t id = 0;
    int uid = 0;
    ProofClaim claim;
    std::string compressed;
    int attempts = 0; // how many times the job has been taken, this one included
};

// A job as it stands (tests, the operator).
struct ProofRecord {
    ProofState state = ProofState::Pending;
    std::string reason;
    long partedFrame = -1;
    std::string workerId;
    int attempts = 0;
    bool replayKept = true; // false once its body was dropped
};

// How long a finished job's replay is kept before it is dropped.
struct ReplayKeepTimes {
    std::chrono::seconds rejected{14 * 24 * 3600}; // from its verdict
    std::chrono::seconds outranked{0};             // from when it stopped being its player's best
};

// A change on the verified boards.
struct VerifiedChange {
    std::int64_t sequence = 0;
    LevelScoreRow row;
};

class ProofQueue {
public:
    virtual ~ProofQueue() = default;

    virtual Enqueued enqueue(const NewProof& proof) = 0;

    // The oldest waiting job whose lease is free or ran out, now leased to the worker for
    // leaseSeconds; nothing when none waits. Failed is set when the database could not be asked.
    virtual std::optional<ProofJob> take(const std::string& workerId, int leaseSeconds, bool* failed = nullptr) = 0;

    // Records the verdict when the worker still holds the job (no other worker has taken it
    // since); a verified score goes to the verified boards in the same transaction. False when
    // the lease was lost or the write failed.
    virtual bool finish(std::int64_t jobId, const std::string& workerId, const ProofVerdict& verdict) = 0;

    // The job of that replay digest; nothing when none or on a failure.
    virtual std::optional<ProofRecord> record(const std::string& replayDigest) = 0;

    // Changes on the verified boards after sequence number `after`, oldest first, at most
    // `limit`; nothing when the read failed.
    virtual std::optional<std::vector<VerifiedChange>> changesAfter(std::int64_t after, int limit) = 0;
    // The last sequence number given so far (0 for none); nothing when the read failed.
    virtual std::optional<std::int64_t> lastChange() = 0;

    // Every verified best, for rebuilding the boards; false when the read failed.
    virtual bool forEachVerifiedScore(const std::function<void(const LevelScoreRow&)>& visit) = 0;
    // The verified best of a player on a level (0 when none); nothing when the read failed.
    virtual std::optional<std::int64_t> verifiedScore(int uid, int level) = 0;

    // Drops the bodies of at most `limit` replays no longer needed (rejected, or outranked,
    // for longer than their keep time), oldest first, in one transaction: all of them or, on a
    // failure, none. Pending jobs and verified bests are never touched. The number dropped,
    // or nothing when the write failed.
    virtual std::optional<int> dropSpentReplays(const ReplayKeepTimes& keep, int limit) = 0;
};

} // namespace gameserver
