/*
 * Turns the progress of a timed action into the visibility of its node, keeping the visibility
 * found at the start for the end and for an early stop.
 */
#include "engine/action/ActionBlink.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

Blink* Blink::create(float duration, int blinks) {
    return createAutoreleased<Blink>(duration, blinks);
}

bool Blink::init(float duration, int blinks) {
    blinks_ = std::max(1, blinks);
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float progress) {
    if (target_ == nullptr) return;
    // Without this case fmod would give about 0 at the end and leave the node hidden.
    if (progress >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // With 2 blinks a slice is 0.5: progress 0.6 is 0.1 into the second and hidden, 0.8 is 0.3
    // into it and shown.
    const float slice = 1.0f / static_cast<float>(blinks_);
    const float within = std::fmod(progress, slice);
    target_->setVisible(within >= slice * 0.5f);
}

void Blink::stop() {
    if (target_ != nullptr) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

Blink* Blink::clone() const {
    return create(duration_, blinks_);
}

Blink* Blink::reverse() const {
    return create(duration_, blinks_);
}

} // namespace engine
