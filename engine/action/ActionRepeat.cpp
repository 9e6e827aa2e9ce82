/*
 * Both classes drive one inner action through repeated starts and stops on the same target. The
 * counted form maps its own progress onto rounds and sets the inner progress directly. The endless
 * one hands frame time to the inner action's step and restarts it whenever it is done.
 */
#include "engine/action/ActionRepeat.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (action == nullptr) {
        ENGINE_ASSERT(false, "Repeat of a null action");
        return false;
    }
    inner_ = action;
    times_ = times;
    // Zero times gives a zero length; start, update and stop then leave the inner action alone.
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::update(float progress) {
    if (target_ == nullptr || completed_ >= times_) return;
    const float cycles = progress * static_cast<float>(times_);
    // With times_ 3 and progress 0.5, cycles is 1.5: one round is finished here and the next is
    // set to 0.5 below. The test on progress finishes all rounds at the end, whatever the rounding
    // in cycles.
    while (completed_ < times_ &&
           (progress >= 1.0f || cycles >= static_cast<float>(completed_ + 1))) {
        // Counted before the inner calls, so a stop() made from inside the last round finds no
        // open round.
        ++completed_;
        inner_->update(1.0f);
        inner_->stop();
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
    if (completed_ < times_) {
        inner_->update(std::clamp(cycles - static_cast<float>(completed_), 0.0f, 1.0f));
    }
}

void Repeat::stop() {
    // After a start, a count below times_ means a round is open. Raising it first makes a nested
    // or second stop() skip the inner action and a later update return at once.
    if (completed_ < times_) {
        completed_ = times_;
        inner_->stop();
    }
    ActionInterval::stop();
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back == nullptr ? nullptr : create(back, times_);
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (action == nullptr) {
        ENGINE_ASSERT(false, "RepeatForever of a null action");
        return false;
    }
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // A long frame may cover several rounds; carry the time left over into the next round, but
    // never loop without end on a round that takes no time.
    for (int rounds = 0; inner_->isDone() && rounds < 1000; ++rounds) {
        // Read before the restart: 2.5 elapsed on a length of 1.0 leaves 1.5, which the restarted
        // round receives as its step.
        const float overflow = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->getDuration() <= 0.0f || overflow <= 0.0f) break;
        inner_->step(overflow);
    }
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* back = inner_->reverse();
    // A missing inner reverse is passed on as null, because create would assert on it.
    return back == nullptr ? nullptr : create(back);
}

} // namespace engine
