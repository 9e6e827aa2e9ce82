/*
 * Moves a node's opacity in a straight line from the value read at the start to a fixed end value;
 * fading in and out differ only in that end.
 */
#include "engine/action/ActionFade.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float progress) {
    if (target_ == nullptr) return;
    // From 200 to 100, progress 0.25 gives 175.
    const float value = static_cast<float>(start_) + (static_cast<float>(end_) - start_) * progress;
    // Eased progress can pass 1: a fade from 255 to 0 at 1.088 comes to about -22, which would not
    // fit a uint8_t without the clamp.
    target_->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f))));
}

FadeTo* FadeTo::clone() const {
    return create(duration_, end_);
}

FadeTo* FadeTo::reverse() const {
    ENGINE_ASSERT(false, "FadeTo has no reverse");
    return nullptr;
}

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>(duration);
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

// The opacity before the fade is not carried over; the FadeOut reads its own start.
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>(duration);
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

} // namespace engine
