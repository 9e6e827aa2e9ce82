/*
 * Keeps the clock of a timed action and hands each step's share of the duration, from 0 to 1, to
 * the subclass's update.
 */
#include "engine/action/ActionInterval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0.0f;
    started_ = false;
    return true;
}

// Without started_ a duration of 0 would count as done before its first step.
bool ActionInterval::isDone() const {
    return started_ && elapsed_ >= duration_;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0f;
    started_ = false;
}

void ActionInterval::step(float dt) {
    started_ = true;
    elapsed_ += dt;
    // Overshooting frames end exactly at 1: 2.1 s of 2 s is clamped.
    const float progress = duration_ > 0.0f ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
    update(progress);
}

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>(duration);
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

DelayTime* DelayTime::reverse() const {
    return create(duration_);
}

} // namespace engine
