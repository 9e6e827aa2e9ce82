#pragma once
// Every game recorded, on every path (the window, headless, the phone's library): from the
// deal that starts a game until it is over for good (the result panel of the game-over
// screen), or until the player leaves it (the playing scene goes, or another game is dealt).
// A game lost and continued (for coins: touches; for the advert: its award, heard from the
// game-over screen) is one recording, handed on once with the score it ends with. Each finished game is handed, as the text of its version 2
// replay, to the finished-game handler, which keeps it as the proof of its score until the
// game server has answered.
//
// One per process, owned by the application; made after the launch and kept to the end.
// Memory is bounded by the recorder's caps (autoplay/ReplayRecorder.h): a game past them is
// unprovable and is not handed on, whatever follows (a continue included). Main thread only.

#include "autoplay/FrameProbe.h"
#include "autoplay/ReplayRecorder.h"
#include "platform/SeedClock.h"
#include "scene/GameOverNews.h"

#include <functional>
#include <memory>
#include <string>

struct FinishedGame {
    // The replay, version 2 (docs/replay-format.md).
    std::string replayText;
    // The best-score board the game counts for (the game has one: 1).
    int level = 1;
    int score = 0;
    // The stage the game ended on.
    int stage = 0;
    // Lost (the game-over screen), or left before it.
    bool lost = false;
};

class GameRecording final : private SeedReadListener, private GameOverNewsListener {
public:
    using FinishedGameHandler = std::function<void(const FinishedGame&)>;

    GameRecording();
    // A game still being recorded is dropped, not handed on: the process is ending.
    ~GameRecording() override;
    GameRecording(const GameRecording&) = delete;
    GameRecording& operator=(const GameRecording&) = delete;

    // Who takes the finished games (null: nobody; they are dropped). Process-wide, so that the
    // app layer may set it before or after the recording is made.
    static void setFinishedGameHandler(FinishedGameHandler handler);

    bool isRecording() const { return recorder_.isRecording(); }
    // Games handed on (or dropped for want of a handler) since the recording was made.
    int finishedGames() const { return finishedGames_; }

private:
    void seedRead(SeedRead read, int64_t value, double clockSeconds) override;
    void advertContinueAwarded() override;
    void gameOverForGood() override;
    void advertsCanShowRead(bool canShow) override;
    void lookAtFrame();
    void finish(bool lost);

    ReplayRecorder recorder_;
    FrameProbe probe_;
    // The result panel came in the frame before: the game is handed on at the next look, which
    // sees it after that whole frame, as a re-simulation ends.
    bool overForGood_ = false;
    int finishedGames_ = 0;
};
