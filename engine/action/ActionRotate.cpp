/*
 * Interpolates a node's rotation in degrees from the angle it has at start. The classes differ in
 * where the turn comes from: one derives it at start from a target angle, the other keeps the
 * given angle as it is, whole turns included.
 */
#include "engine/action/ActionRotate.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // The turn that is at most half a circle either way.
    float delta = std::fmod(end_ - start_, 360.0f);
    // fmod keeps the sign of its first argument, so delta lies between -360 and 360. From 350 to
    // 10 it is -340, which becomes 20; exactly 180 or -180 stays.
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    // The final angle may differ from end_ by whole turns: 370 rather than 10 in that case.
    delta_ = delta;
}

void RotateTo::update(float progress) {
    if (target_ != nullptr) target_->setRotation(start_ + delta_ * progress);
}

RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

RotateTo* RotateTo::reverse() const {
    ENGINE_ASSERT(false, "RotateTo has no reverse; use RotateBy");
    return nullptr;
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    delta_ = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float progress) {
    if (target_ != nullptr) target_->setRotation(start_ + delta_ * progress);
}

RotateBy* RotateBy::clone() const {
    return create(duration_, delta_);
}

RotateBy* RotateBy::reverse() const {
    return create(duration_, -delta_);
}

} // namespace engine
