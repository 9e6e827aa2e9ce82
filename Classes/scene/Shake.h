#pragma once
// A timed action that jitters its node around where it stood when the action started and puts
// it back there when the action stops (at its end or earlier). At every step the node moves to
// the start position plus a random offset of at most strengthX and strengthY points either way.
//
// The offsets come from the shake's own generator, never from the game's generator that the
// grid rules draw from (platform/GameRandom.h), so a shake never changes what a game deals.
//
// Reference counted; `create` hands out autoreleased actions. Main thread only.

#include "engine/action/ActionInterval.h"
#include "engine/base/Geometry.h"

#include <cstdint>

class Shake : public engine::ActionInterval {
public:
    static Shake* create(float duration, float strength);
    static Shake* create(float duration, float strengthX, float strengthY);
    bool init(float duration, float strengthX, float strengthY);

    // Restarts the shakes' shared generator, so a run's offsets can be repeated.
    static void seedRandom(uint32_t seed);
    // A number in [a, b) from the shakes' generator.
    static float randomBetween(float a, float b);

    void startWithTarget(engine::Node* target) override;
    void update(float progress) override;
    void stop() override;
    // Both are new shakes with the same duration and strengths.
    Shake* clone() const override;
    Shake* reverse() const override;

    float getStrengthX() const { return strengthX; }
    float getStrengthY() const { return strengthY; }

protected:
    Shake() = default;
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);

private:
    float strengthX = 0.0f;
    float strengthY = 0.0f;
    float initialX = 0.0f;
    float initialY = 0.0f;
};
