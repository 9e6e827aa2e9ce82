#pragma once
// Actions that happen at once, in their first step: show, hide, toggle visibility, place,
// remove the node from its parent. Function calls are in ActionCallFunc.h.

#include <string>

#include "engine/core/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    // Performs the action (update(1)) and is done.
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    ActionInstant() = default;

private:
    bool done_ = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float progress) override;
    Show* clone() const override;
    ActionInstant* reverse() const override; // Hide
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float progress) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override; // Show
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    void update(float progress) override;
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
};

// Moves the node to a position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    void update(float progress) override;
    Place* clone() const override;
    Place* reverse() const override; // another Place at the same position

private:
    Vec2 position_;
};

// Removes the node from its parent, with cleanup (its actions and timers stop) unless told.
// A sequence that removes its node still runs its later parts in the same step.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float progress) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override; // not reversible: nullptr

private:
    bool cleanup_ = true;
};

} // namespace engine
