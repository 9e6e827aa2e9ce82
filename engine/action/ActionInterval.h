#pragma once
// The base of actions that take time. A subclass sets its duration with initWithDuration, reads
// its start state in startWithTarget and sets the state for a progress in update(progress).
// Each step adds the frame time to the elapsed time, so an action of d seconds reaches its end
// in the frame where d seconds have passed since it started; a duration of 0 ends at the
// first step.
// Custom timed actions (the game's Shake) derive from this class.

#include "engine/core/Action.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);

    float getElapsed() const { return elapsed_; }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    ActionInterval() = default;

private:
    float elapsed_ = 0.0f;
    bool started_ = false;
};

// Waits; changes nothing.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

} // namespace engine
