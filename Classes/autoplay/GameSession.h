#pragma once
// One game driven frame by frame on a frame clock: the player's record written, the playing
// scene entered through the scene manager (game start is frame 0), then frames of a fixed
// step. Touches come from a replay being played, from a bot, or from the caller; all of them go
// through the engine's touch dispatcher, where a finger's would.
//
// A version 2 replay plays its own steps (the Director's dt and the clock's move of each
// frame), answers the game's seed reads from the recording, and compares the game with the
// recording's checkpoints as it goes: partedFrame() tells the first frame where they differ.
// The host's keys and the app's trips to the background are delivered again after the touches
// of their frames. The advert's continues come from its award lines, after those (the advert
// button then awards nothing); an award the game-over screen cannot take there parts. The
// end-of-game screens' reads of whether an advert can be shown are answered from the
// recording's `adverts` lines when it has any (a read at another frame or beyond them parts).
//
// The session installs its frame clock for its lifetime (the system clock afterwards). It does
// not own the bot. Main thread only.

#include "autoplay/FrameClock.h"
#include "autoplay/FrameProbe.h"
#include "autoplay/Replay.h"
#include "platform/SeedClock.h"
#include "scene/GameOverNews.h"

#include "engine/base/Geometry.h"

#include <memory>
#include <optional>

class GameBot;

class GameSession final : private SeedReadAnswer, private AdvertsCanShowAnswer {
public:
    GameSession(const ReplayPlayerSetup& player, double startSeconds, float frameSeconds = 1.0f / 60.0f);
    ~GameSession() override;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Writes the player's record (coins, best score, chosen and owned skill, guides), puts back
    // the level base the previous game left, and enters the playing scene.
    void start();
    // The player's record and the level base as start() writes them, without entering the
    // game: for a game entered through the welcome screen (the phone path's test).
    static void writePlayerRecord(const ReplayPlayerSetup& player);
    // Plays the replay's touches at their frames from now on (the session should have been
    // made with the replay's player, clock and step, and started); the replay must outlive
    // the session's frames.
    void play(const Replay& replay);
    // The bot moves before every frame; null stops it.
    void setBot(GameBot* bot) { bot_ = bot; }

    // One frame: the touches due now, the bot's move, the clock, the Director's frame. Its
    // step is the session's fixed one, or the version 2 replay's own.
    void step();
    // One frame of `seconds` (a phone's uneven frame), the clock summing the steps from now on.
    void step(float seconds);
    // Frames until the game is lost or maxFrames have run; returns the frames run.
    long runUntilLost(long maxFrames);

    // The app goes to the background for `seconds` of the wall clock between two frames, as a
    // phone's does: a finger still down is cancelled, the game is told (a game being played
    // pauses), the clock runs on without a frame, and the app comes back.
    void stayInBackground(double seconds);

    // A touch now, as the finger's of that touch id (the first finger's by default).
    void touch(ReplayTouch::Phase phase, const engine::Vec2& at, int finger = 0);

    long frame() const { return clock_->frames(); }
    // The game of the current playing scene is lost.
    static bool isLost();
    const ReplayPlayerSetup& player() const { return player_; }

    // The first frame where the game played and the version 2 replay it plays differ (a
    // checkpoint's state or score, a seed read the recording does not hold), or -1.
    long partedFrame() const { return parted_; }

private:
    void runFrame(bool uneven, float seconds);
    void awardDueContinues();
    void deliverDueHostEvents();
    bool answerSeedRead(SeedRead read, int64_t& value) override;
    bool answerAdvertsCanShow(bool& canShow) override;
    void compareCheckpoints(long frame);
    // Frames the Director ran since start(), the frame running now included.
    long gameFrame() const;
    void part(long frame) {
        if (parted_ < 0) parted_ = frame;
    }

    ReplayPlayerSetup player_;
    std::shared_ptr<FrameClock> clock_;
    GameBot* bot_ = nullptr;
    const Replay* playing_ = nullptr;
    size_t nextTouch_ = 0;
    // Version 2 only.
    std::optional<ReplayStepCursor> steps_;
    std::unique_ptr<FrameProbe> probe_;
    size_t nextSeedRead_ = 0;
    size_t nextCheckpoint_ = 0;
    size_t nextAward_ = 0;
    size_t nextAdvertsRead_ = 0;
    size_t nextHostEvent_ = 0;
    // This session told the game-over screen that awards (and the advert's availability) come
    // from its replay.
    bool awardsFromRecording_ = false;
    bool advertsFromRecording_ = false;
    long parted_ = -1;
    uint64_t startFrame_ = 0;
};
