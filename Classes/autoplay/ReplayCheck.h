#pragma once
// Checks an uploaded score by playing its game again: the replay re-simulated headless on the
// null backend without drawing, frame by frame, from the player's record it starts from, and
// its end compared with what was claimed and with what the recording says it saw on the way.
//
// The checker owns the engine of its process (made on the thread that calls check(), one
// thread only) and a scratch player folder under the temporary folder (stackfall-check-PID-*,
// removed when the checker dies; one a killed process left behind is removed by the next checker); games are re-simulated one after another, each
// from a clean engine, a clean game state and an empty player folder, so that a verdict never
// depends on the game checked before it. The reasons of a refusal are short fixed phrases
// (the server stores them):
//   "unreadable"      the text is not a replay this game reads (detail says which line)
//   "too long"        more frames than the limits allow; nothing was played
//   "unknown tables"  a version 2 replay of tables other than this checker's
//   "clock differs"   a seed read the clock cannot have given (earlier than the recording's
//                     own start and steps put it); partedFrame is the read's frame
//   "state differs"   the game played parted from the recording's checkpoints, seed reads
//                     or end; partedFrame is the first frame seen to differ
//   "score differs"   the game played ends on another score than the claim
//   "level differs"   the claim is for a board the game never uploads to (only kScoreBoard)
// A version 1 replay (no checkpoints) can only be refused on its score.

#include <memory>
#include <string>

// The one best-score board the game uploads to (FinishedGame::level).
inline constexpr int kScoreBoard = 1;

struct ReplayClaim {
    int level = 0; // the board the best score was uploaded for (1..250)
    int score = 0; // the score claimed by the upload
};

struct ReplayCheckLimits {
    long maxFrames = 60L * 60 * 30; // work per job is bounded: a replay longer is refused
};

struct ReplayVerdict {
    bool verified = false;
    // Empty when verified; else one of the phrases above.
    std::string reason;
    // The first frame where the re-simulation and the recording differ (-1: none, or the file
    // was refused before a frame ran).
    long partedFrame = -1;
    // What the re-simulation reached: its score and the stage it ended on.
    int score = 0;
    int level = 0;
    // Why a file was unreadable ("line N: what"), for the log; empty otherwise.
    std::string detail;
};

class ReplayChecker {
public:
    // assetsFolder: the game's resources (a folder holding res/, data/ ...), the tables read
    // from its data/ folder.
    explicit ReplayChecker(const std::string& assetsFolder);
    ~ReplayChecker();
    ReplayChecker(const ReplayChecker&) = delete;
    ReplayChecker& operator=(const ReplayChecker&) = delete;

    // The content hash of the tables this checker plays with (empty when they cannot be read:
    // then every check answers "unknown tables").
    std::string tablesHash() const;
    ReplayVerdict check(const std::string& replayText, const ReplayClaim& claim,
                        const ReplayCheckLimits& limits = {});

private:
    struct World;
    std::unique_ptr<World> world_;
};
