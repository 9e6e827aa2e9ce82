#pragma once
// The finger guide over the skill shop's demonstration grid: a finger that slides over column 1
// (the frame animation "huadong_") and, for the skills aimed at a column, two dotted lines of
// 13 dots along that column's edges. The shop adds it to its layer (z-order 20, tag
// BuySkillLayer::GUIDE_TAG), starts the slide with what comes after it, and removes it when the
// skill fires or another skill is chosen. Ownership as any engine layer. Main thread only.

#include "engine/core/Layer.h"

#include <functional>

namespace engine {
class Sprite;
} // namespace engine

class SkillDemoGuide : public engine::Layer {
public:
    // `cell` is the grid model's position of cell (row 0, column 1), `lift` how far above it
    // the demonstration grid is drawn.
    static SkillDemoGuide* create(bool withLines, const engine::Vec2& cell, float lift) {
        return engine::createAutoreleased<SkillDemoGuide>(withLines, cell, lift);
    }
    using engine::Layer::init;
    bool init(bool withLines, const engine::Vec2& cell, float lift);

    // Runs the finger's slide, then `finished` (on the finger, so it ends with the guide).
    void showFingerAnimation(std::function<void()> finished);

private:
    engine::Sprite* finger_ = nullptr; // a child of the guide
};
