/*
 * Checks frame animation by giving each frame a texture of its own width and reading the sprite's
 * width to learn which frame is showing. Some tests start an Animate by hand and call update with
 * a progress from 0 to 1; others run it on a node and advance the Director's main loop. Along the
 * way they cover looping, reversing, restoring the first picture, use inside RepeatForever and
 * Sequence, missing frames and lookup by name. The Director and the caches are shared by the whole
 * process, so the fixture clears them around each test.
 */
#include "engine/scene/Animate.h"

#include "engine/action/Actions.h"

#include "engine/core/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/AnimationCache.h"
#include "engine/resource/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/core/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/AssertionLines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

using engine::Animate;
using engine::Animation;
using engine::SpriteFrame;

// Puts one sprite in a running scene, showing a start frame 99 wide, and registers four frames
// with widths of 10, 20, 30 and 40. No two widths are equal, so a width names exactly one frame.
class AnimateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Scene and frames left over from an earlier test have to go before new ones are
        // registered under the same names.
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // "xuan01.png" .. "xuan04.png", each a texture of its own width so frames tell apart.
        for (int i = 1; i <= 4; ++i) {
            auto* texture = engine::Texture2D::createWithImage(engine::Image(10 * i, 10));
            char name[32];
            std::snprintf(name, sizeof name, "xuan%02d.png", i);
            engine::SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::createWithTexture(texture), name);
            frames.push_back(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name));
        }
        start = SpriteFrame::createWithTexture(engine::Texture2D::createWithImage(engine::Image(99, 10)));
        sprite = engine::Sprite::createWithSpriteFrame(start);
        scene->addChild(sprite);
    }
    void TearDown() override {
        engine::AnimationCache::destroyInstance();
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    }
    // With the default of 0.05 s, two steps make up one frame's delay of 0.1 s.
    static void step(int frames = 1, float dt = 0.05f) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(dt);
    }
    float shownWidth() const { return sprite->getContentSize().width; }

    engine::Scene* scene = nullptr;
    engine::Sprite* sprite = nullptr;
    SpriteFrame* start = nullptr;
    std::vector<SpriteFrame*> frames;
};

TEST_F(AnimateTest, NumberedFramesPlayInOrderAtStartMiddleAndEnd) {
    Animation* animation = Animation::createWithNumberedFrames("xuan", 4, 0.1f);
    ASSERT_EQ(animation->getFrameCount(), 4u);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.4f);
    Animate* animate = Animate::create(animation);
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);

    animate->startWithTarget(sprite);
    // Four frames each own a quarter of the progress, and the end of a quarter still belongs to
    // the frame before it: 0.25 shows width 10 and 0.26 shows 20. At 1.0 the last frame stays
    // instead of running past the list.
    const struct {
        float progress;
        float width;
    } cases[] = {
        {0.0f, 10}, {0.25f, 10}, {0.26f, 20}, {0.5f, 20}, {0.51f, 30}, {0.76f, 40}, {1.0f, 40}};
    for (const auto& c : cases) {
        animate->update(c.progress);
        EXPECT_FLOAT_EQ(shownWidth(), c.width) << c.progress;
    }
}

TEST_F(AnimateTest, RunsOnTheSpriteAndRestoresTheOriginalFrameWhenAsked) {
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.1f);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    step(2); // 0.1 s: the first frame's time
    EXPECT_FLOAT_EQ(shownWidth(), 10);
    step(1);
    EXPECT_FLOAT_EQ(shownWidth(), 20);
    // Nine steps have now passed, 0.45 s against a duration of 0.4 s, so the action is over and
    // the start frame is back.
    step(6);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(shownWidth(), 99) << "back to the frame it had";
}

TEST_F(AnimateTest, LoopsRestartAndReverseRunsBackwards) {
    // The last argument is the number of passes: 2 x 4 x 0.1 s = 0.8 s. Progress covers both
    // passes, so 0.45 means 0.36 s, which lies in the fourth frame.
    Animate* looping = Animate::create(Animation::createWithSpriteFrames(frames, 0.1f, 2));
    EXPECT_FLOAT_EQ(looping->getDuration(), 0.8f);
    looping->startWithTarget(sprite);
    looping->update(0.45f); // 0.9 of the first pass
    EXPECT_FLOAT_EQ(shownWidth(), 40);
    // The boundary between passes counts as the end of the first one; wrapping to 0 here would
    // flash the first frame too early.
    looping->update(0.5f); // the end of the first pass
    EXPECT_FLOAT_EQ(shownWidth(), 40);
    looping->update(0.55f); // 0.1 into the second pass
    EXPECT_FLOAT_EQ(shownWidth(), 10);

    Animate* backwards = Animate::create(Animation::createWithSpriteFrames(frames, 0.1f))->reverse();
    ASSERT_NE(backwards, nullptr);
    backwards->startWithTarget(sprite);
    // The reversed animation starts on the frame 40 wide and ends on the one 10 wide.
    backwards->update(0.0f);
    EXPECT_FLOAT_EQ(shownWidth(), 40);
    backwards->update(1.0f);
    EXPECT_FLOAT_EQ(shownWidth(), 10);

    Animate* copy = looping->clone();
    EXPECT_EQ(copy->getAnimation(), looping->getAnimation()) << "clones share the animation";
}

TEST_F(AnimateTest, RepeatsForeverAndEndsASequenceOnItsLastFrame) {
    // The rank board's loading sprite: the animation for ever, starting over each pass.
    sprite->runAction(engine::RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, 0.1f))));
    std::vector<float> widths;
    for (int i = 0; i < 10; ++i) {
        // One step lasts as long as one frame, so each sample falls at the end of a frame. The
        // fifth shows 10 again because a new pass has begun, with no repeated or skipped frame at
        // the seam.
        step(1, 0.1f);
        widths.push_back(shownWidth());
    }
    EXPECT_EQ(widths, (std::vector<float>{10, 20, 30, 40, 10, 20, 30, 40, 10, 20}));
    sprite->stopAllActions();

    // The new-best mark: once, then the callback, with the last frame left showing.
    bool called = false;
    sprite->runAction(engine::Sequence::create(Animate::create(Animation::createWithSpriteFrames(frames, 0.1f)),
                                               engine::CallFunc::create([&called] { called = true; })));
    // Four steps use up the 0.4 s of animation, and the fifth leaves room for the callback to run.
    step(5, 0.1f);
    EXPECT_TRUE(called);
    EXPECT_FLOAT_EQ(shownWidth(), 40);
}

TEST_F(AnimateTest, MissingFramesAreLoggedAndTheCacheHandsAnimationsOutByName) {
    testsupport::ExpectAssertionLines expectedAssertion;
    engine::ScopedLogCapture capture;
    // Six frames are asked for but only four names are registered. Each missing one is logged and
    // skipped, and the animation keeps the rest.
    Animation* animation = Animation::createWithNumberedFrames("xuan", 6, 0.1f);
    EXPECT_EQ(animation->getFrameCount(), 4u);
    EXPECT_TRUE(capture.contains("no frame named xuan05.png"));
    EXPECT_TRUE(capture.contains("no frame named xuan06.png"));
    EXPECT_EQ(Animate::create(nullptr), nullptr);

    auto& cache = engine::AnimationCache::getInstance();
    cache.addAnimation(animation, "xuan");
    EXPECT_EQ(cache.getAnimation("xuan"), animation);
    EXPECT_EQ(cache.getAnimation("tixing"), nullptr);
    step(1); // the pool drops the creation reference; the cache keeps it
    EXPECT_EQ(cache.getAnimation("xuan")->getFrameCount(), 4u);
    cache.removeAnimation("xuan");
    EXPECT_EQ(cache.getAnimation("xuan"), nullptr);

    // A node that is not a sprite: the time passes, nothing changes, an assertion line is written.
    engine::Node* plain = engine::Node::create();
    scene->addChild(plain);
    plain->runAction(Animate::create(Animation::createWithSpriteFrames(frames, 0.1f)));
    // Ten steps are 0.5 s, more than the 0.4 s the action lasts, so it has to finish and be
    // removed even though it could not show anything.
    step(10);
    EXPECT_TRUE(capture.contains("Animate needs a sprite"));
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

} // namespace
