#pragma once
// Repeat runs an action a number of times in a row (restarting it from the node's state each
// time, so a repeated MoveBy keeps moving); RepeatForever until it is stopped.

#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool init(FiniteTimeAction* action, unsigned int times);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned int times_ = 1;
    unsigned int completed_ = 0;
};

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    bool isDone() const override { return false; }
    bool isEndless() const override { return true; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<ActionInterval> inner_;
};

} // namespace engine
