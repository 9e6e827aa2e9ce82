#pragma once
// The pilot of a long run: game after game in one process, as a player who keeps coming back.
// After each game it restarts, or goes home; from the welcome screen it visits the skill shop
// (to buy the skill it turns to when it can afford it, or to choose it when owned) or the world
// rank board (a guest login the first time, the board opened and closed again), or starts the
// next game. At the end of a game it takes the continue offer some of the time (with coins when
// it has enough, else for an advert) and watches the 100-coin advert when it is short of coins.
//
// It never plays on in a stuck run: a game that does not end, or a screen it cannot leave,
// ends the run with a failure text. Main thread; it acts before each frame.

#include "GiveUpPlay.h"
#include "RankVisit.h"

#include <chrono>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace desktop {

struct SoakCounts {
    int gamesPlayed = 0; // games whose result panel was reached
    int continuesTaken = 0;
    int continuesOffered = 0;
    int advertRewards = 0; // 100-coin adverts watched
    int shopVisits = 0;
    int skillsBought = 0;
    int skillsChosen = 0;
    int rankVisits = 0;
    int restarts = 0; // games started again from the result panel
    long frames = 0;
};

struct SoakPlan {
    int games = 200;
    // Game seconds the bot plays before it gives up; shorter games, the same paths.
    double playSeconds = 16.0;
    // Seed of the pilot's own choices (continue or not, restart or home, which skill).
    unsigned seed = 1;
};

class SoakPilot {
public:
    // playStep plays one frame of the game (the bot); advertShowing tells whether the host's
    // advert covers the game; gameEnded is called with the number of each game as it ends.
    SoakPilot(SoakPlan plan, std::function<void(float dt)> playStep, std::function<bool()> advertShowing,
              std::function<void(int game)> gameEnded);

    // Looks at the screen and touches it before a frame of dt seconds runs.
    void beforeFrame(float dt);
    // Every game played, or the run failed.
    bool isFinished() const { return counts_.gamesPlayed >= plan_.games || failure_.has_value(); }
    // Why the run failed (a game that never ended, a screen that held the pilot); empty if not.
    const std::optional<std::string>& failure() const { return failure_; }
    const SoakCounts& counts() const { return counts_; }

    // Game seconds any screen but a game may hold the pilot; the rank board may take its
    // wall-clock wait on top.
    static constexpr float SCREEN_SECONDS_AT_MOST = 60.0f;
    // Game seconds from a game's end to its result panel at most (the continue offer's
    // countdown, the bursting lines, the panel and an advert).
    static constexpr float END_SECONDS_AT_MOST = 60.0f;

private:
    void onWelcome(engine::Scene* running);
    void onShop(engine::Scene* running);
    void onGame(engine::Scene* running, float dt);
    // The lost game's layer: the continue offer, then the result panel.
    void onGameOver(engine::Node* gameOver);
    void onRank(engine::Scene* running);
    void fail(const std::string& why);
    bool chance(double probability);

    SoakPlan plan_;
    std::function<void(float)> playStep_;
    std::function<bool()> advertShowing_;
    std::function<void(int)> gameEnded_;
    std::mt19937 random_;
    SoakCounts counts_;
    std::optional<std::string> failure_;

    std::string lastScene_;
    float sceneSeconds_ = 0;
    std::chrono::steady_clock::time_point sceneShownAt_ = std::chrono::steady_clock::now();
    int step_ = 0; // how far the pilot has got on the screen showing now
    int welcomeVisits_ = 0;
    int shopTarget_ = 0;
    int ownedBefore_ = 0;
    std::optional<RankVisit> rankVisit_;
    std::optional<GiveUpPlay> play_;
    const void* gameLayer_ = nullptr; // the game being played, to see a restart
    float endSeconds_ = 0;
    bool continueDecided_ = false;
    bool resultCounted_ = false;
};

} // namespace desktop
