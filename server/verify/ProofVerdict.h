#pragma once
// What a proof claims and what re-playing it found, as the server keeps them. The judge is the
// one seam between the queue and the game: it takes the replay's text and the claim and gives
// the verdict, so the queue, its leases and the board are tested with a judge of a test's own.

#include <cstdint>
#include <functional>
#include <string>

namespace gameserver {

struct ProofClaim {
    int level = 0;          // the level the best score was uploaded for (1..250)
    std::int64_t score = 0; // the score the upload claims
};

struct ProofVerdict {
    bool verified = false;
    std::string reason;    // empty when verified; else a short fixed phrase ("score differs")
    long partedFrame = -1; // the first frame where the re-played game left the recording
};

// Re-plays one game; called on one thread only (the game's engine is single-threaded).
using ReplayJudge = std::function<ProofVerdict(const std::string& replayText, const ProofClaim& claim)>;

// Makes a judge on the thread that will call it (the engine must be made where it runs).
using ReplayJudgeFactory = std::function<ReplayJudge()>;

// The reasons the server itself gives, beside the judge's.
inline constexpr const char* kReasonUnreadable = "unreadable";
inline constexpr const char* kReasonAbandoned = "abandoned"; // taken too often without a verdict

} // namespace gameserver
