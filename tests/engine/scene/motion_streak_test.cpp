/*
 * Moves a MotionStreak across the scene frame by frame and checks the points it keeps and the
 * ribbon it draws from them. setPosition moves the head of the streak, and the next main loop step
 * decides whether the head has gone far enough to leave a point. Points lose opacity with time and
 * then disappear, so results depend on both the distance and the number of steps. The first two
 * tests run in fast and normal mode, which must agree.
 */
#include "engine/scene/MotionStreak.h"

#include "engine/core/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resource/Image.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace {

using engine::MotionStreak;
using engine::Vec2;

class MotionStreakTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        texture = engine::Texture2D::createWithImage(engine::Image(4, 4, engine::Color4B(255, 255, 255, 255)));
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }
    // One step is a sixtieth of a second, the rate behind the maximum number of points.
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    // A streak as a flying brick makes it: 0.2 s fade, segments of 3 points, 40 wide.
    MotionStreak* makeStreak(bool fastMode) {
        // The streak has to be in the running scene, because the main loop is what ages its points
        // and adds new ones.
        MotionStreak* streak = MotionStreak::create(0.2f, 3.0f, 40.0f, engine::Color3B::WHITE, texture);
        streak->setFastMode(fastMode);
        scene->addChild(streak);
        return streak;
    }

    engine::Scene* scene = nullptr;
    engine::Texture2D* texture = nullptr;
};

TEST_F(MotionStreakTest, HeadLeavesPointsEveryMinimumSegmentAndTheyFadeOut) {
    for (bool fast : {true, false}) {
        MotionStreak* streak = makeStreak(fast);
        EXPECT_EQ(streak->getMaxPoints(), 14u) << "fade x 60 + 2";
        // Eleven positions are set, from y = 100 to y = 200. The eleven steps take about 0.18 s,
        // less than the fade of 0.2 s, and eleven is below the maximum of 14, so no point has been
        // lost when they are counted.
        for (int i = 0; i <= 10; ++i) {
            streak->setPosition(Vec2(100, 100 + 10.0f * i)); // 10 points per frame: a point each frame
            step();
        }
        EXPECT_EQ(streak->getPoints().size(), 11u) << "fast " << fast;
        // Since the position goes to the head, the node stays at the origin and its points can be
        // kept in the parent's coordinates.
        EXPECT_EQ(streak->getPosition(), Vec2(0, 0)) << "the node itself stays put";
        EXPECT_EQ(streak->getHeadPosition(), Vec2(100, 200));
        // Oldest first, fading: the newest point is still fully opaque.
        EXPECT_LT(streak->getPointStates().front(), streak->getPointStates().back());
        EXPECT_FLOAT_EQ(streak->getPointStates().back(), 1.0f);

        streak->setPosition(Vec2(100, 201)); // less than a segment: no new point
        step();
        EXPECT_EQ(streak->getPoints().size(), 11u);

        // Thirteen steps last about 0.217 s, just over the fade time.
        step(13); // 0.2 s without moving: the ribbon fades away, the resting head keeps one point
        EXPECT_LE(streak->getPoints().size(), 1u);
    }
}

TEST_F(MotionStreakTest, DrawsARibbonOfTheStrokeWidthAcrossItsPath) {
    for (bool fast : {true, false}) {
        MotionStreak* streak = makeStreak(fast);
        // Four points 10 apart form three segments, which gives the 8 vertices and 6 triangles
        // expected below.
        for (int i = 0; i < 4; ++i) {
            streak->setPosition(Vec2(100 + 10.0f * i, 300)); // moving right
            step();
        }
        engine::Renderer renderer;
        // The view and the design size are equal, so one point is one pixel and only the y axis is
        // turned over.
        renderer.beginFrame(540, 960, engine::Size(540, 960));
        streak->visit(&renderer, engine::AffineTransform(), true);
        ASSERT_EQ(renderer.vertices().size(), 8u) << "two edge points per point";
        EXPECT_EQ(renderer.triangleCount(), 6u) << "two triangles per segment";
        // Moving along x, the edges lie 20 points above and below the path (y = 960 - 300 in pixels).
        for (const auto& vertex : renderer.vertices()) {
            // Half of the width of 40 lies on each side of the path, so the edges run at y = 640
            // and y = 680.
            EXPECT_NEAR(std::abs(vertex.position.y - 660.0f), 20.0f, 0.01f) << "fast " << fast;
        }
        EXPECT_EQ(renderer.batches().front().texture, texture);
        streak->removeFromParent();
    }
}

TEST_F(MotionStreakTest, HoldsNoMoreThanItsMaximumAndResetForgets) {
    MotionStreak* streak = makeStreak(true);
    // Forty moves, each longer than a segment, offer far more points than the maximum of 14.
    for (int i = 0; i < 40; ++i) {
        streak->setPosition(Vec2(0, 10.0f * i));
        step();
    }
    EXPECT_LE(streak->getPoints().size(), streak->getMaxPoints());
    streak->reset();
    EXPECT_TRUE(streak->getPoints().empty());

    engine::ScopedLogCapture capture;
    MotionStreak* untextured = MotionStreak::create(0.0f, 3.0f, 10.0f, engine::Color3B::RED, "brick/none.png");
    ASSERT_NE(untextured, nullptr) << "a missing texture leaves a plain ribbon";
    EXPECT_EQ(untextured->getTexture(), nullptr);
    EXPECT_GE(untextured->getMaxPoints(), 2u) << "a zero fade does not divide by zero";
}

} // namespace
