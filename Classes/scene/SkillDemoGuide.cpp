/*
 * Builds a guide layer from one cell position raised by the lift, then plays the finger's slide on
 * it. The dots share one sprite batch, while the finger is a separate child drawn above it. The
 * slide runs on the finger that init makes, so init must have succeeded first.
 */
#include "scene/SkillDemoGuide.h"

#include "data/Constant.h"
#include "manager/AnimaFrameManager.h"

#include "engine/action/ActionCallFunc.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ActionSequence.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace {

// Two lines of this many dots, this far apart, starting this far below the finger.
constexpr int kDotsPerLine = 13;
constexpr float kDotSpacing = 30.0f;
constexpr float kLinesBelowFinger = 110.0f;
// Room in the batch for both lines.
constexpr int kBatchCapacity = 29;
// The slide's length when its animation is missing.
constexpr float kSlideSecondsWithoutAnimation = 0.8f;

} // namespace

bool SkillDemoGuide::init(bool withLines, const engine::Vec2& cell, float lift) {
    if (!engine::Layer::init()) return false;
    setPosition(engine::Vec2::ZERO);
    // Without this frame there are no dotted lines, but the finger is still set up.
    if (engine::SpriteFrame* dot = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("baseline.png")) {
        auto* batch = engine::SpriteBatchNode::createWithTexture(dot->getTexture(), kBatchCapacity);
        batch->setPosition(engine::Vec2::ZERO);
        addChild(batch);
        if (withLines) {
            const engine::Vec2 base = cell + engine::Vec2(0.0f, lift - kLinesBelowFinger);
            for (int i = 0; i < 2; ++i) {
                for (int j = 0; j < kDotsPerLine; ++j) {
                    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(dot);
                    // The left line (i = 0) is anchored at its right side and the right line (i =
                    // 1) at its left, so the dots lie just outside the column. With a lift of 600
                    // they run from 490 to 490 + 12 * 30 = 850 above the cell.
                    sprite->setAnchorPoint(engine::Vec2(1.0f - static_cast<float>(i), 0.5f));
                    sprite->setPosition(engine::Vec2(base.x + static_cast<float>(i) * Constant::BRICKWIDTH,
                                                     base.y + static_cast<float>(j) * kDotSpacing));
                    batch->addChild(sprite);
                }
            }
        }
    }
    finger_ = engine::Sprite::createWithSpriteFrameName("finger.png");
    // An empty sprite takes its place, so finger_ can still run the slide and its callback.
    if (finger_ == nullptr) finger_ = engine::Sprite::create();
    finger_->setPosition(cell + engine::Vec2(Constant::BRICKWIDTH / 2.0f, lift));
    addChild(finger_, 20);
    return true;
}

void SkillDemoGuide::showFingerAnimation(std::function<void()> finished) {
    engine::FiniteTimeAction* slide = nullptr;
    // A copy runs, which leaves the stored animation free for the next guide.
    if (engine::Animate* stored = AnimaFrameManager::getInstance()->getAnimate("huadong_")) slide = stored->clone();
    else slide = engine::DelayTime::create(kSlideSecondsWithoutAnimation);
    finger_->runAction(engine::Sequence::create(slide, engine::CallFunc::create(std::move(finished))));
}
