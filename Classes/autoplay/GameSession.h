#pragma once
// One game driven frame by frame on a frame clock: the player's record written, the playing
// scene entered through the scene manager (game start is frame 0), then frames of a fixed
// step. Touches come from a replay being played, from a bot, or from the caller; all of them go
// through the engine's touch dispatcher, where a finger's would.
//
// The session installs its frame clock for its lifetime (the system clock afterwards). It does
// not own the bot. Main thread only.

#include "autoplay/FrameClock.h"
#include "autoplay/Replay.h"

#include "engine/base/Geometry.h"

#include <memory>

class GameBot;

class GameSession {
public:
    GameSession(const ReplayPlayerSetup& player, double startSeconds, float frameSeconds = 1.0f / 60.0f);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Writes the player's record (coins, best score, chosen and owned skill, guides), puts back
    // the level base the previous game left, and enters the playing scene.
    void start();
    // The player's record and the level base as start() writes them, without entering the
    // game: for a game entered through the welcome screen (the phone path's test).
    static void writePlayerRecord(const ReplayPlayerSetup& player);
    // Plays the replay's touches at their frames from now on (the session should have been
    // made with the replay's player, clock and step).
    void play(const Replay& replay);
    // The bot moves before every frame; null stops it.
    void setBot(GameBot* bot) { bot_ = bot; }

    // One frame: the touches due now, the bot's move, the clock, the Director's frame.
    void step();
    // Frames until the game is lost or maxFrames have run; returns the frames run.
    long runUntilLost(long maxFrames);

    // A touch now, as a finger's.
    void touch(ReplayTouch::Phase phase, const engine::Vec2& at);

    long frame() const { return clock_->frames(); }
    // The game of the current playing scene is lost.
    static bool isLost();
    const ReplayPlayerSetup& player() const { return player_; }

private:
    ReplayPlayerSetup player_;
    std::shared_ptr<FrameClock> clock_;
    GameBot* bot_ = nullptr;
    const Replay* playing_ = nullptr;
    size_t nextTouch_ = 0;
};
