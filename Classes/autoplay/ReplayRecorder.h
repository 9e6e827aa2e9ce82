#pragma once
// Records every touch of the running game with the frame it came on, whoever made it (the
// window, the bot, a test), into a Replay. It listens before every other listener and never
// takes a touch from them.
//
// Usage: set the replay's player and clock, start() right after the playing scene was entered
// (game start is frame 0), stop() or finish() at the end; then saveReplayFile.
// Main thread only; the recorder must outlive its listening (stop() or its destructor ends it).

#include "autoplay/Replay.h"

#include "engine/base/RefPtr.h"

#include <cstdint>

namespace engine {
class EventListenerTouchOneByOne;
}

class ReplayRecorder {
public:
    ReplayRecorder() = default;
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Starts listening; the Director's current frame becomes frame 0 of the replay.
    void start(const ReplayPlayerSetup& player, double startSeconds, float frameSeconds);
    // Stops listening and notes how many frames the game ran.
    void stop();
    bool isRecording() const { return listener_ != nullptr; }
    const Replay& replay() const { return replay_; }

    // The frame a touch now belongs to.
    long currentFrame() const;

private:
    void record(ReplayTouch::Phase phase, float x, float y);

    Replay replay_;
    uint64_t startFrame_ = 0;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
