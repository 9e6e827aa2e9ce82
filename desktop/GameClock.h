#pragma once
// The fixed-seed clock of the desktop game: it starts at the seed (seconds since the epoch)
// and moves only with the frames, so the game, which seeds its random numbers from the clock,
// plays the same for the same seed and the same touches.

#include "engine/base/Clock.h"

#include <memory>

namespace desktop {

class FrameClock final : public engine::Clock {
public:
    explicit FrameClock(double startSeconds) : now_(startSeconds) {}
    double nowSeconds() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_;
};

// Installs a frame clock starting at the seed and advances it by each frame's dt (a per-frame
// update of the Director that runs before all others); restores the system clock when it goes.
class ScopedFrameClock {
public:
    explicit ScopedFrameClock(long long seed);
    ~ScopedFrameClock();
    ScopedFrameClock(const ScopedFrameClock&) = delete;
    ScopedFrameClock& operator=(const ScopedFrameClock&) = delete;

private:
    std::shared_ptr<FrameClock> clock_;
};

} // namespace desktop
