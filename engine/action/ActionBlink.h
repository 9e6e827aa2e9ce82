#pragma once
// Blinks a node: `blinks` times over the duration it is hidden for the first half of each blink
// and shown for the second. When it ends or is stopped the node gets back the visibility it
// had at the start.

#include "engine/action/ActionInterval.h"

namespace engine {

class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    bool init(float duration, int blinks);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    Blink* clone() const override;
    Blink* reverse() const override; // the same blink

private:
    int blinks_ = 1;
    bool originalVisible_ = true;
};

} // namespace engine
