/*
 * Interpolates a node's two scale factors independently, from the values read at start. The
 * multiplying class reuses init and update and changes only how the deltas are computed at start,
 * so an edit to update affects both classes.
 */
#include "engine/action/ActionScale.h"

#include "engine/base/Log.h"
#include "engine/core/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return createAutoreleased<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float progress) {
    if (target_ == nullptr) return;
    target_->setScale(startX_ + deltaX_ * progress, startY_ + deltaY_ * progress);
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

ScaleTo* ScaleTo::reverse() const {
    ENGINE_ASSERT(false, "ScaleTo has no reverse; use ScaleBy");
    return nullptr;
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return createAutoreleased<ScaleBy>(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createAutoreleased<ScaleBy>(duration, factorX, factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    // Goes to ActionInterval directly, since ScaleTo's start would treat the factors as final
    // scales.
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // endX_/endY_ hold the factors here.
    deltaX_ = startX_ * endX_ - startX_;
    // A factor of 3 on a start scale of 2 gives a delta of 4, so full progress sets 6. A start
    // scale of 0 stays 0 whatever the factor.
    deltaY_ = startY_ * endY_ - startY_;
}

ScaleBy* ScaleBy::clone() const {
    return create(duration_, endX_, endY_);
}

ScaleBy* ScaleBy::reverse() const {
    // Tested before the division below, which would otherwise yield an infinite factor; one zero
    // axis is enough to refuse.
    if (endX_ == 0.0f || endY_ == 0.0f) {
        ENGINE_ASSERT(false, "ScaleBy by 0 has no reverse");
        return nullptr;
    }
    // Factors 2 and 0.5 become 0.5 and 2, which undo the forward scaling up to rounding.
    return create(duration_, 1.0f / endX_, 1.0f / endY_);
}

} // namespace engine
