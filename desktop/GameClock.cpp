/*
 * Ties the engine's clock to its scheduler for the lifetime of one object: the destructor ends the
 * update before it takes the clock away.
 */
#include "GameClock.h"

#include "engine/core/Director.h"

namespace desktop {

ScopedFrameClock::ScopedFrameClock(long long seed) : clock_(std::make_shared<FrameClock>(static_cast<double>(seed))) {
    engine::setClock(clock_);
    // The callback shares ownership of the clock and needs nothing from this object.
    std::shared_ptr<FrameClock> clock = clock_;
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, -2000, false,
                                                                    [clock](float dt) { clock->advance(dt); });
}

ScopedFrameClock::~ScopedFrameClock() {
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    engine::setClock(nullptr);
}

} // namespace desktop
