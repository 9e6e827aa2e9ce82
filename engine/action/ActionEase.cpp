/*
 * Bends the progress of a wrapped action: each step of the wrapper yields a linear progress,
 * ease() maps it onto a curve, and the inner action's update sets the node from the result. The
 * inner action is started and stopped with the wrapper but not stepped, so the wrapper's clock
 * alone decides when both end. The curves reach 1 at progress 1, which leaves the inner action at
 * its end state.
 */
#include "engine/action/ActionEase.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
// How far the back curves pull back before moving on.
constexpr float kBackOvershoot = 1.70158f;
// About 2.595. Each half of the in-out curve is scaled down by 2, so it takes a larger constant to
// pull back visibly.
constexpr float kBackOvershootInOut = kBackOvershoot * 1.525f;
} // namespace

// The wrapper takes over the inner action's duration. A null action fails before inner_ is set,
// and the other methods use inner_ unchecked, so they need an init that succeeded.
bool ActionEase::initWithAction(ActionInterval* action) {
    if (action == nullptr) {
        ENGINE_ASSERT(false, "Easing of a null action");
        return false;
    }
    inner_ = action;
    return initWithDuration(action->getDuration());
}

// The inner action has to read its start state from the node here, before the first update reaches
// it.
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Passed on so that the inner action can tidy up: an eased Blink cut short gets its node's
// visibility back this way.
void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// The eased value is not clamped, so an inner action under a back curve must cope with progress
// outside 0..1.
void ActionEase::update(float progress) {
    inner_->update(ease(progress));
}

bool EaseRateAction::init(ActionInterval* action, float rate) {
    rate_ = rate;
    return initWithAction(action);
}

// Reverses wrap the reversed inner action; without one there is no reverse.
#define ENGINE_REVERSED_INNER(statement)      \
    ActionInterval* back = inner_->reverse(); \
    if (back == nullptr) return nullptr;      \
    return statement;

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseIn>(action, rate);
}
// The inner action is cloned too, since it holds the target and start state of its own run.
EaseIn* EaseIn::clone() const {
    return create(inner_->clone(), rate_);
}
ActionEase* EaseIn::reverse() const {
    ENGINE_REVERSED_INNER(EaseIn::create(back, 1.0f / rate_))
}
// At rate 2 the halfway point gives 0.25; a rate of 1 is linear.
float EaseIn::ease(float progress) const {
    return std::pow(progress, rate_);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseOut>(action, rate);
}
EaseOut* EaseOut::clone() const {
    return create(inner_->clone(), rate_);
}
ActionEase* EaseOut::reverse() const {
    ENGINE_REVERSED_INNER(EaseOut::create(back, 1.0f / rate_))
}
// At rate 2 the halfway point gives about 0.71.
float EaseOut::ease(float progress) const {
    return std::pow(progress, 1.0f / rate_);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseInOut>(action, rate);
}
EaseInOut* EaseInOut::clone() const {
    return create(inner_->clone(), rate_);
}
ActionEase* EaseInOut::reverse() const {
    ENGINE_REVERSED_INNER(EaseInOut::create(back, rate_))
}
// Two power curves that meet at 0.5. At rate 2, progress 0.25 gives 0.125 and 0.75 gives 0.875;
// this symmetry is why the reverse keeps the rate.
float EaseInOut::ease(float progress) const {
    const float doubled = progress * 2.0f;
    if (doubled < 1.0f) return 0.5f * std::pow(doubled, rate_);
    return 1.0f - 0.5f * std::pow(2.0f - doubled, rate_);
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return createAutoreleased<EaseBackIn>(action);
}
EaseBackIn* EaseBackIn::clone() const {
    return create(inner_->clone());
}
ActionEase* EaseBackIn::reverse() const {
    ENGINE_REVERSED_INNER(EaseBackOut::create(back))
}
// Negative until progress reaches about 0.63; halfway it is about -0.088. The ends are returned
// exactly.
float EaseBackIn::ease(float progress) const {
    if (progress <= 0.0f || progress >= 1.0f) return progress <= 0.0f ? 0.0f : 1.0f;
    return progress * progress * ((kBackOvershoot + 1.0f) * progress - kBackOvershoot);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return createAutoreleased<EaseBackOut>(action);
}
EaseBackOut* EaseBackOut::clone() const {
    return create(inner_->clone());
}
ActionEase* EaseBackOut::reverse() const {
    ENGINE_REVERSED_INNER(EaseBackIn::create(back))
}
// EaseBackIn turned around: one minus its value at 1 - progress, so halfway gives about 1.088.
// That makes the two each other's reverse.
float EaseBackOut::ease(float progress) const {
    if (progress <= 0.0f || progress >= 1.0f) return progress <= 0.0f ? 0.0f : 1.0f;
    const float t = progress - 1.0f;
    return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    return createAutoreleased<EaseBackInOut>(action);
}
EaseBackInOut* EaseBackInOut::clone() const {
    return create(inner_->clone());
}
ActionEase* EaseBackInOut::reverse() const {
    ENGINE_REVERSED_INNER(EaseBackInOut::create(back))
}
float EaseBackInOut::ease(float progress) const {
    if (progress <= 0.0f || progress >= 1.0f) return progress <= 0.0f ? 0.0f : 1.0f;
    float t = progress * 2.0f;
    if (t < 1.0f) return t * t * ((kBackOvershootInOut + 1.0f) * t - kBackOvershootInOut) / 2.0f;
    // Moves the second half to t in -1..0, where it joins the first at 0.5 and ends at 1. Progress
    // 0.75 gives t = -0.5 and about 1.1.
    t -= 2.0f;
    return t * t * ((kBackOvershootInOut + 1.0f) * t + kBackOvershootInOut) / 2.0f + 1.0f;
}

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return createAutoreleased<EaseSineIn>(action);
}
EaseSineIn* EaseSineIn::clone() const {
    return create(inner_->clone());
}
ActionEase* EaseSineIn::reverse() const {
    ENGINE_REVERSED_INNER(EaseSineOut::create(back))
}
// Halfway gives about 0.29. The end is returned as exactly 1, whatever the rounding of pi.
float EaseSineIn::ease(float progress) const {
    if (progress >= 1.0f) return 1.0f;
    return 1.0f - std::cos(progress * kPi / 2.0f);
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return createAutoreleased<EaseSineOut>(action);
}
EaseSineOut* EaseSineOut::clone() const {
    return create(inner_->clone());
}
ActionEase* EaseSineOut::reverse() const {
    ENGINE_REVERSED_INNER(EaseSineIn::create(back))
}
float EaseSineOut::ease(float progress) const {
    if (progress >= 1.0f) return 1.0f;
    return std::sin(progress * kPi / 2.0f);
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return createAutoreleased<EaseSineInOut>(action);
}
EaseSineInOut* EaseSineInOut::clone() const {
    return create(inner_->clone());
}
ActionEase* EaseSineInOut::reverse() const {
    ENGINE_REVERSED_INNER(EaseSineInOut::create(back))
}
// Half a cosine wave, flipped and scaled to 0..1: progress 0.25 gives about 0.15 and 0.75 about
// 0.85.
float EaseSineInOut::ease(float progress) const {
    if (progress >= 1.0f) return 1.0f;
    return -0.5f * (std::cos(kPi * progress) - 1.0f);
}

#undef ENGINE_REVERSED_INNER

} // namespace engine
