#pragma once
// The base of every action: something that changes a node over time, run by the action
// manager once per frame while its node runs and is not paused.
//
// Life of an action: Node::runAction calls startWithTarget(node); every frame the manager calls
// step(dt); when isDone() the manager calls stop() and drops it. Stopping an action early
// (stopAction, stopAllActions, cleanup) also calls stop(). update(progress) sets the state for a
// progress from 0 (start) to 1 (end); composites drive their parts through it.
// clone() makes a fresh, unstarted copy and reverse() the action that undoes it (both
// autoreleased). An action runs on one node at a time.

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    // The reverse action, or nullptr (with an assertion line) when there is none.
    virtual Action* reverse() const = 0;

    virtual bool isDone() const;
    // An action that never ends by itself (a repeat for ever): a screen waiting for its actions
    // to finish does not wait for these.
    virtual bool isEndless() const { return false; }
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is stopped. The target stays set, so that a
    // composite stopped from inside its own step (a node removing itself) can finish that step.
    virtual void stop();
    virtual void step(float dt);
    virtual void update(float progress);

    Node* getTarget() const { return target_; }
    // The node the action was run on (composites set their parts' targets to the same node).
    Node* getOriginalTarget() const { return originalTarget_; }
    void setOriginalTarget(Node* target) { originalTarget_ = target; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    int tag_ = INVALID_TAG;
};

// An action with a known duration in seconds (0 for instants).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    FiniteTimeAction() = default;

    float duration_ = 0.0f;
};

} // namespace engine
