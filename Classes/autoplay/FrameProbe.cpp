#include "autoplay/FrameProbe.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

FrameProbe::FrameProbe(Look look) : look_(std::move(look)) {
    engine::Director* director = engine::Director::getInstance();
    startFrame_ = director->getTotalFrames();
    // At the system priority, after the action manager (scheduled first): kept through the
    // Director's reset and every scene change, until this probe dies.
    director->getScheduler()->scheduleUpdate(this, engine::Scheduler::PRIORITY_SYSTEM, false,
                                             [this](float dt) { look_(currentFrame(), dt); });
}

FrameProbe::~FrameProbe() { stop(); }

void FrameProbe::stop() { engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

long FrameProbe::currentFrame() const {
    return static_cast<long>(engine::Director::getInstance()->getTotalFrames() - startFrame_);
}
