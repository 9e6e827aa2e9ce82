#pragma once
// Easing: wraps a timed action and reshapes its progress curve. The "In" curves start slowly,
// the "Out" curves end slowly, "InOut" do both. Back curves overshoot a little (the wrapped
// action sees progress below 0 or above 1 for a moment); sine curves follow a quarter sine.

#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;

protected:
    // The eased progress for a linear progress in 0..1.
    virtual float ease(float progress) const = 0;

    RefPtr<ActionInterval> inner_;
};

// Easing with a rate: progress^rate (In), progress^(1/rate) (Out), both halves (InOut).
class EaseRateAction : public ActionEase {
public:
    bool init(ActionInterval* action, float rate);
    float getRate() const { return rate_; }

protected:
    float rate_ = 2.0f;
};

#define ENGINE_DECLARE_RATE_EASE(Name)                           \
    class Name : public EaseRateAction {                         \
    public:                                                      \
        static Name* create(ActionInterval* action, float rate); \
        Name* clone() const override;                            \
        ActionEase* reverse() const override;                    \
                                                                 \
    protected:                                                   \
        float ease(float progress) const override;               \
    };

#define ENGINE_DECLARE_EASE(Name)                                            \
    class Name : public ActionEase {                                         \
    public:                                                                  \
        static Name* create(ActionInterval* action);                         \
        bool init(ActionInterval* action) { return initWithAction(action); } \
        Name* clone() const override;                                        \
        ActionEase* reverse() const override;                                \
                                                                             \
    protected:                                                               \
        float ease(float progress) const override;                           \
    };

ENGINE_DECLARE_RATE_EASE(EaseIn)    // reverse: EaseIn of the reverse with rate 1/rate
ENGINE_DECLARE_RATE_EASE(EaseOut)   // reverse: EaseOut of the reverse with rate 1/rate
ENGINE_DECLARE_RATE_EASE(EaseInOut) // reverse: EaseInOut of the reverse, same rate
ENGINE_DECLARE_EASE(EaseBackIn)     // reverse: EaseBackOut of the reverse
ENGINE_DECLARE_EASE(EaseBackOut)    // reverse: EaseBackIn of the reverse
ENGINE_DECLARE_EASE(EaseBackInOut)  // reverse: EaseBackInOut of the reverse
ENGINE_DECLARE_EASE(EaseSineIn)     // reverse: EaseSineOut of the reverse
ENGINE_DECLARE_EASE(EaseSineOut)    // reverse: EaseSineIn of the reverse
ENGINE_DECLARE_EASE(EaseSineInOut)  // reverse: EaseSineInOut of the reverse

#undef ENGINE_DECLARE_RATE_EASE
#undef ENGINE_DECLARE_EASE

} // namespace engine
