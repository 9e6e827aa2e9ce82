#pragma once
// Scales a node: ScaleTo to given factors, ScaleBy multiplies the factors it starts with.

#include "engine/action/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override; // not reversible: nullptr

protected:
    float endX_ = 1.0f;
    float endY_ = 1.0f;
    float startX_ = 1.0f;
    float startY_ = 1.0f;
    float deltaX_ = 0.0f;
    float deltaY_ = 0.0f;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override; // ScaleBy by the inverse factors
};

} // namespace engine
