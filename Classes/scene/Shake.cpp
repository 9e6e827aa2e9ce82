/*
 * Shakes a node by moving it, on each update, to a random offset around the position it had when
 * the action started. The start position is stored first, each step works from it, and stopping
 * puts the node back there. All shakes draw from one shared generator.
 */
#include "scene/Shake.h"

#include "engine/base/RandomMapping.h"
#include "engine/core/Node.h"

#include <random>

namespace {

// The shakes' generator. Its integers are fixed by the standard for every library; the
// mapping to floats is ours (engine/base/RandomMapping.h).
std::minstd_rand& generator() {
    // The fixed seed makes the offsets repeat from run to run unless seedRandom is called.
    static std::minstd_rand random(1u);
    return random;
}

} // namespace

Shake* Shake::create(float duration, float strength) { return create(duration, strength, strength); }

Shake* Shake::create(float duration, float strengthX, float strengthY) {
    return engine::createAutoreleased<Shake>(duration, strengthX, strengthY);
}

bool Shake::init(float duration, float x, float y) {
    strengthX = x;
    strengthY = y;
    return initWithDuration(duration);
}

void Shake::seedRandom(uint32_t seed) { generator().seed(seed == 0 ? 1u : seed); }

float Shake::randomBetween(float a, float b) { return engine::randomBetween(generator(), a, b); }

void Shake::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    initialX = target->getPositionX();
    initialY = target->getPositionY();
}

void Shake::update(float /*progress*/) {
    if (target_ == nullptr) return;
    const float dx = randomBetween(-strengthX, strengthX);
    const float dy = randomBetween(-strengthY, strengthY);
    // Offsets are taken from the start position, so they do not add up and the node never drifts
    // beyond the strengths.
    target_->setPosition(initialX + dx, initialY + dy);
}

void Shake::stop() {
    // The node is put back before the base class ends the action, while the target is still at
    // hand.
    if (target_ != nullptr) target_->setPosition(initialX, initialY);
    ActionInterval::stop();
}

Shake* Shake::clone() const { return create(duration_, strengthX, strengthY); }

// Random offsets have no direction, so the reverse is an equal shake.
Shake* Shake::reverse() const { return create(duration_, strengthX, strengthY); }
