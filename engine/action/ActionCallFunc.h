#pragma once
// Calls a function, once, when it is reached (alone: at the first step).

#include <functional>

#include "engine/action/ActionInstant.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);
    void update(float progress) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override; // the same call

private:
    std::function<void()> function_;
};

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    bool init(std::function<void(Node*)> function);
    void update(float progress) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override; // the same call

private:
    std::function<void(Node*)> function_;
};

} // namespace engine
