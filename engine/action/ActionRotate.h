#pragma once
// Rotates a node clockwise (negative angles turn it anticlockwise). RotateTo takes the shorter
// way round to the angle; RotateBy turns by the angle from where it starts, so 360 is one turn.

#include "engine/action/ActionInterval.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    RotateTo* clone() const override;
    RotateTo* reverse() const override; // not reversible: nullptr

private:
    float end_ = 0.0f;
    float start_ = 0.0f;
    float delta_ = 0.0f;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override; // RotateBy by the opposite angle

private:
    float delta_ = 0.0f;
    float start_ = 0.0f;
};

} // namespace engine
