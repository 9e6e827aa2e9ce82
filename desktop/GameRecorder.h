#pragma once
// Records the first game played in a run of the desktop game (--record FILE) in the replay
// format: it notices the playing scene as soon as it is made, notes the player's record as it
// was just before and the clock at that moment (game start), and records every touch from then on until the game is
// lost or the run ends. Only the first game: later games start from what earlier ones left
// behind (the level base), which a replay does not hold.
//
// The run must be on a frame clock with a fixed step (desktop main sees to it). Call
// beforeFrame() once before each frame, after that frame's touches were made and before the
// clock moves.

#include "autoplay/ReplayRecorder.h"

#include <string>

class GameScene;

namespace desktop {

class GameRecorder {
public:
    GameRecorder(std::string path, float frameSeconds) : path_(std::move(path)), frameSeconds_(frameSeconds) {}
    ~GameRecorder();
    GameRecorder(const GameRecorder&) = delete;
    GameRecorder& operator=(const GameRecorder&) = delete;

    // True on the frame the recording started: the caller restarts its frame clock from the
    // clock's value now, so that the game's times are start + frames x step exactly as in the
    // replay (a clock that counted the front-end's frames too rounds differently).
    bool beforeFrame();
    // Stops the recording and writes the file (once); false when nothing was recorded or the
    // file could not be written.
    bool finish();
    bool isRecording() const { return recorder_.isRecording(); }

private:
    std::string path_;
    float frameSeconds_;
    ReplayPlayerSetup playerBeforeGame_;
    bool havePlayer_ = false;
    ReplayRecorder recorder_;
    bool started_ = false;
    bool finished_ = false;
};

} // namespace desktop
