#pragma once
// Records the running game into a Replay (version 2), whoever plays it (the window, the
// phone, the bot, a test): every touch with the frame it came on, each frame's step, every
// clock read the game seeds from, the host's keys and the app's trips to the background, and
// every CHECK_EVERY frames the game's state hash and score, then its end. It listens before every other listener and never takes a touch from them.
//
// Memory is bounded: past ReplayLimits' caps (touches, seed reads, runs of steps, frames) the
// game is marked unprovable and recording stops, with one log line; the replay then holds
// what came before and is never handed on as a proof.
//
// Usage: set the replay's player and clock, start() right after the playing scene was entered
// (game start is frame 0), stop() at the end; then saveReplayFile or hand the text on.
// Main thread only; the recorder must outlive its listening (stop() or its destructor ends it).

#include "autoplay/FrameProbe.h"
#include "autoplay/Replay.h"
#include "platform/SeedClock.h"
#include "scene/HostEvents.h"

#include "engine/base/RefPtr.h"

#include <cstdint>
#include <memory>

namespace engine {
class EventListenerTouchOneByOne;
}

// The player's record as the game reads it now (coins, best score, chosen skill, guides, the
// level base the previous game left): what a recording starts from.
ReplayPlayerSetup readPlayerRecord();

class ReplayRecorder final : private SeedReadListener, private HostEventListener {
public:
    // Frames between two checkpoints (5 s at 60 frames a second).
    static constexpr long CHECK_EVERY = 300;

    ReplayRecorder() = default;
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Starts listening; the Director's current frame becomes frame 0 of the replay. The game
    // was dealt from `startSeconds` (the clock at game start); `frameSeconds` is the step of a
    // frame the probe did not see (the Director paused).
    void start(const ReplayPlayerSetup& player, double startSeconds, float frameSeconds);
    // Stops listening, notes how many frames the game ran and what it looked like at the end.
    void stop();
    // The same, the game ending before the frame now coming: its touches and reads so far are
    // dropped (the touch that dealt a new game belongs to the next recording, not this one).
    void stopBeforeThisFrame();
    bool isRecording() const { return listener_ != nullptr; }
    // False once a cap was passed: the replay does not hold the whole game.
    bool isProvable() const { return provable_; }
    const Replay& replay() const { return replay_; }

    // A continue the advert awarded, in the frame now running (no touch holds it).
    void noteAward(ReplayAward::Kind kind);
    // The end-of-game screen read whether an advert can be shown, in the frame now running.
    void noteAdvertsRead(bool canShow);

    // The frame a touch now belongs to.
    long currentFrame() const;

private:
    void record(ReplayTouch::Phase phase, float x, float y, int finger);
    void seedRead(SeedRead read, int64_t value, double clockSeconds) override;
    void hostEvent(HostEvent event) override;
    void lookAtFrame(long frame, float dt);
    // Steps of `seconds` up to (not including) frame `frame`.
    void addSteps(long frame, float seconds);
    // Past a cap: the game cannot be proven; recording stops.
    void giveUp(const char* why);

    Replay replay_;
    uint64_t startFrame_ = 0;
    long steppedFrames_ = 0;
    // The frame the probe last looked at (-1 before the first look).
    long lookedFrame_ = -1;
    bool provable_ = true;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    std::unique_ptr<FrameProbe> probe_;
};
