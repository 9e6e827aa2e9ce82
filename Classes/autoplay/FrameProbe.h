#pragma once
// A look at the game once per frame, at one fixed moment: first in the frame's updates (after
// the action manager, before every node), with the frame's dt and its number counted from the
// probe's start. The recorder notes each frame's step and the game's state there, and a
// recorded game played back compares its state at the same moment, so both see the game after
// the frame's touches and before its updates.
//
// A frame the Director runs paused (no updates) is not seen; the next call's frame number
// tells how many were skipped. Main thread only; the probe stops when it dies.

#include <cstdint>
#include <functional>

class FrameProbe {
public:
    using Look = std::function<void(long frame, float dt)>;

    // The Director's next frame is frame 0.
    explicit FrameProbe(Look look);
    ~FrameProbe();
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;

    // No more looks; safe inside a look.
    void stop();
    // The frame now running (or, between frames, the next one).
    long currentFrame() const;

private:
    Look look_;
    uint64_t startFrame_ = 0;
};
