#include "scene/Shake.h"

#include "engine/core/Node.h"

#include <random>

namespace {

// The shakes' generator. Its integers are fixed by the standard for every library; only the
// mapping to a float is left to us, below.
std::minstd_rand& generator() {
    static std::minstd_rand random(1u);
    return random;
}

// A float in [0, 1) from the generator's range [min, max].
float unitFloat() {
    std::minstd_rand& random = generator();
    const double span = static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min()) + 1.0;
    return static_cast<float>(static_cast<double>(random() - std::minstd_rand::min()) / span);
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

float Shake::randomBetween(float a, float b) {
    // A float rounding of a + (b - a) * u may land on b for u just below 1; keep the bound open.
    const float value = a + (b - a) * unitFloat();
    return value < b || a == b ? value : a;
}

void Shake::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    initialX = target->getPositionX();
    initialY = target->getPositionY();
}

void Shake::update(float /*progress*/) {
    if (target_ == nullptr) return;
    const float dx = randomBetween(-strengthX, strengthX);
    const float dy = randomBetween(-strengthY, strengthY);
    target_->setPosition(initialX + dx, initialY + dy);
}

void Shake::stop() {
    if (target_ != nullptr) target_->setPosition(initialX, initialY);
    ActionInterval::stop();
}

Shake* Shake::clone() const { return create(duration_, strengthX, strengthY); }

Shake* Shake::reverse() const { return create(duration_, strengthX, strengthY); }
