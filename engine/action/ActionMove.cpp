/*
 * Interpolates a node's position as start plus offset times progress. The start is read from the
 * node when the action starts, not when it is created, so one update serves both classes: the
 * absolute variant only turns its end point into an offset at that moment.
 */
#include "engine/action/ActionMove.h"

#include "engine/base/Log.h"
#include "engine/core/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float progress) {
    if (target_ != nullptr) target_->setPosition(start_ + delta_ * progress);
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

MoveBy* MoveBy::reverse() const {
    return create(duration_, -delta_);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Must follow the base call, which reads start_: from (10, 0) to (30, 0) the offset is (20,
    // 0), and a restart from elsewhere computes it anew.
    delta_ = end_ - start_;
}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

MoveTo* MoveTo::reverse() const {
    ENGINE_ASSERT(false, "MoveTo has no reverse; use MoveBy");
    return nullptr;
}

} // namespace engine
