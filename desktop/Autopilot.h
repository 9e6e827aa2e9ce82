#pragma once
// The headless run's pilot: it walks the front end as a player would (launch screen, welcome
// screen, skill shop, start), lets a player step play the game, then goes back to the welcome
// screen, logs in as a guest and opens the world rank board. It saves a screenshot of every
// scene it passes (the lost game and the board too) and, at the end, a summary: score, level,
// coins, the board's rows and the player's own row, frames per second and the peak memory.
//
// It acts before each frame (the runner's before-frame hook), as a finger would between frames.

#include "GiveUpPlay.h"
#include "ResidentMemory.h"
#include "RankVisit.h"

#include "engine/platform/offscreen/OffscreenBackend.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace desktop {

struct RunSummary {
    int score = 0;
    int level = 0;
    int coins = 0;
    long frames = 0;
    double framesPerSecond = 0; // frames over the wall time of the run
    long peakResidentKb = 0;
    std::vector<std::string> shots; // file names, in order
    bool gameLost = false;
    bool playingReached = false; // the pilot came to the playing scene
    int rankRows = -1;           // rows the rank board showed; -1 when it was not reached
    int ownRank = 0;             // the player's own rank there ("*": 0)
    std::string ownName;         // the name in the player's own row
    // The own row still marked pending when the pilot left the board: the server had not yet
    // played the player's best game again (or refused it).
    bool ownPending = false;
};

class Autopilot {
public:
    // playStep plays one frame of the game (the bot, or a recording); it is called on every
    // frame of the playing scene while the game is not lost.
    Autopilot(engine::OffscreenBackend& backend, std::string shotsDir, double playSeconds,
              std::function<void(float dt)> playStep);
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // Looks at the screen and touches it before a frame of dt seconds runs.
    void beforeFrame(float dt);
    // The run is over: played long enough, or the lost game has been shown.
    bool isFinished() const { return finished_; }
    const RunSummary& summary() { return summary_; }
    // Fills the summary with the game's figures now and writes summary.txt in the shots folder.
    const RunSummary& finish();
    // The running game's score and level and the player's coins, into the summary.
    static void fillGameFigures(RunSummary& summary);
    // The summary as text, one "name: value" line each.
    static std::string summaryText(const RunSummary& summary);

private:
    void saveShot(const std::string& name);
    // The game is over for the pilot: note its figures and go back to the welcome screen.
    void leaveGame(const char* shot);
    void stepRankBoard(engine::Scene* running);

    engine::OffscreenBackend& backend_;
    std::string shotsDir_;
    std::function<void(float)> playStep_;
    GiveUpPlay play_;
    RunSummary summary_;
    std::string lastScene_;
    float sceneSeconds_ = 0;
    bool shotTaken_ = false;
    bool shopVisited_ = false;
    bool pressed_ = false;
    float lostSeconds_ = -1;
    bool gameDone_ = false;
    bool figuresTaken_ = false;
    RankVisit rankVisit_;
    // The board asked again while the own row was pending, and when it was last asked.
    int pendingAsks_ = 0;
    float pendingAskedAt_ = 0;
    bool finished_ = false;
    std::chrono::steady_clock::time_point startedAt_ = std::chrono::steady_clock::now();
};

} // namespace desktop
