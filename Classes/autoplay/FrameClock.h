#pragma once
// A clock that moves by one frame step per frame, so that everything the game reads from the
// clock (the grid's seed at game start, the shoot brick's colours at every shot) depends on the
// frame number alone. Replays, the bot and the headless tests run games on it. A recording of
// uneven frames (a phone's) moves it by each frame's own step instead.

#include "engine/base/Clock.h"

#include <cstdint>

class FrameClock final : public engine::Clock {
public:
    FrameClock(double startSeconds, float frameSeconds) : start_(startSeconds), step_(frameSeconds) {}
    // Fixed steps: start + frames x step, computed afresh each time so no rounding builds up.
    // Uneven steps: start + the steps' sum.
    double nowSeconds() const override {
        return start_ + (uneven_ ? elapsed_ : static_cast<double>(frames_) * static_cast<double>(step_));
    }
    void advanceFrame() { ++frames_; }
    // One frame of its own step; from then on the clock sums steps.
    void advanceFrame(float seconds) {
        if (!uneven_) elapsed_ = static_cast<double>(frames_) * static_cast<double>(step_);
        uneven_ = true;
        elapsed_ += static_cast<double>(seconds);
        ++frames_;
    }
    // The wall clock moving while no frame runs (the app in the background); from then on the
    // clock sums steps.
    void runAhead(double seconds) {
        if (!uneven_) elapsed_ = static_cast<double>(frames_) * static_cast<double>(step_);
        uneven_ = true;
        elapsed_ += seconds;
    }
    long frames() const { return frames_; }
    double startSeconds() const { return start_; }
    float frameSeconds() const { return step_; }

private:
    double start_;
    float step_;
    long frames_ = 0;
    bool uneven_ = false;
    double elapsed_ = 0;
};
