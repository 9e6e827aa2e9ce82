/*
 * Drives the director frame by frame and checks what happened, and in which order, through a
 * journal of strings. Scenes, timers, posted functions, a recording drawer and an autoreleased
 * marker append to the same vector, so one comparison covers the order across them. Calls to
 * step() advance the frames; a scene replacement or a posted function takes effect inside a frame,
 * not at the call. Coordinate mapping, shutdown and reset are checked as well.
 */
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/EngineTest.h"
#include "support/JournalScene.h"
#include "engine/core/FrameDrawer.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace {

using engine::Scene;
using engine::Vec2;
using enginetest::EngineTest;

using enginetest::JournalScene;

// Takes the place of a renderer: it logs each draw and keeps the scene it was handed. It does not
// own the journal, which must outlive it.
class RecordingDrawer : public engine::FrameDrawer {
public:
    explicit RecordingDrawer(std::vector<std::string>* journal) : journal_(journal) {}
    void drawFrame(Scene* runningScene) override {
        journal_->push_back("draw");
        lastScene = runningScene;
    }
    Scene* lastScene = nullptr;

private:
    std::vector<std::string>* journal_;
};

class DirectorTest : public EngineTest {
protected:
    // A member, so that it outlives the nodes freed when the fixture resets the engine.
    std::vector<std::string> journal;
};

TEST_F(DirectorTest, RunWithSceneEntersAtOnceAndReplaceSceneSwitchesAtTheNextFrame) {
    JournalScene* first = JournalScene::create(&journal, "first");
    director()->runWithScene(first);
    EXPECT_EQ(director()->getRunningScene(), first);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:enter", "first:finish"}));
    journal.clear();

    JournalScene* second = JournalScene::create(&journal, "second");
    director()->replaceScene(second);
    EXPECT_EQ(director()->getRunningScene(), first) << "the switch waits for the frame";
    step(1);
    EXPECT_EQ(director()->getRunningScene(), second);
    // The old scene is fully taken down before the new one enters, yet its destruction comes last
    // of all.
    EXPECT_EQ(journal, (std::vector<std::string>{"first:exitStart", "first:exit", "first:cleanup",
                                                 "second:enter", "second:finish",
                                                 "first:destroyed"}));
}

TEST_F(DirectorTest, AFrameRunsSchedulerThenQueueThenDrawerThenDrainsThePool) {
    RecordingDrawer drawer(&journal);
    Scene* scene = runScene();
    director()->setFrameDrawer(&drawer);
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    node->schedule([&](float) { journal.push_back("timer"); }, "t");
    director()->performFunctionInMainThread([&] { journal.push_back("queued"); });

    struct Marker : engine::Ref {
        // Its destructor is what matters: autoreleased with a single reference, the marker dies
        // when the pool drains, which puts "pool" in the journal.
        explicit Marker(std::vector<std::string>* j) : journal(j) {}
        ~Marker() override { journal->push_back("pool"); }
        std::vector<std::string>* journal;
    };
    (new Marker(&journal))->autorelease();

    step(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"timer", "queued", "draw", "pool"}));
    EXPECT_EQ(drawer.lastScene, scene);
    // runScene() itself counts no frame, so the one step makes the total 1.
    EXPECT_EQ(director()->getTotalFrames(), 1u);
    // The drawer lives on the stack, so the director must drop its pointer before the test
    // returns.
    director()->setFrameDrawer(nullptr);
}

TEST_F(DirectorTest, PausingStopsTimersButNotTheQueueAndStoppingSkipsTheFrame) {
    RecordingDrawer drawer(&journal);
    Scene* scene = runScene();
    director()->setFrameDrawer(&drawer);
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    node->schedule([&](float) { journal.push_back("timer"); }, "t");

    director()->pause();
    director()->performFunctionInMainThread([&] { journal.push_back("queued"); });
    step(1);
    // Pausing silences the timer, while the queue still runs and the frame is still drawn.
    EXPECT_EQ(journal, (std::vector<std::string>{"queued", "draw"}));
    director()->resume();
    journal.clear();

    director()->stopAnimation();
    EXPECT_FALSE(director()->isAnimating());
    director()->performFunctionInMainThread([&] { journal.push_back("queued"); });
    step(1);
    // With the animation stopped, posted functions still run, but there is no timer call and no
    // draw.
    EXPECT_EQ(journal, (std::vector<std::string>{"queued"}));
    director()->startAnimation();
    step(1);
    // The leading "queued" is left from the stopped step, as the journal was not cleared; the new
    // frame adds "timer" and "draw".
    EXPECT_EQ(journal, (std::vector<std::string>{"queued", "timer", "draw"}));
    director()->setFrameDrawer(nullptr);
}

TEST_F(DirectorTest, FunctionsPostedFromManyThreadsAllRunOnTheNextFrameInPerThreadOrder) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 500;
    // Sized up front so that the outer vector never reallocates. The worker threads only post; the
    // push_back calls run in step() on this thread.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < kPerThread; ++i) {
                engine::Director::getInstance()->performFunctionInMainThread(
                    [t, i, &seen] { seen[t].push_back(i); });
            }
        });
    }
    // Joining first guarantees that all 4000 functions are queued before the single frame that
    // must run them.
    for (std::thread& thread : threads) thread.join();
    step(1);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(seen[t][i], i);
    }
}

TEST_F(DirectorTest, WindowPointsMapToDesignPointsByExactFit) {
    director()->setDesignResolutionSize(540, 960, engine::ResolutionPolicy::EXACT_FIT);
    director()->setFrameSize(1080, 960); // twice as wide, same height: stretched, no borders
    EXPECT_EQ(director()->getVisibleSize(), engine::Size(540, 960));
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2::ZERO);
    EXPECT_EQ(director()->getWinSize(), engine::Size(540, 960));
    struct Case {
        Vec2 window;
        Vec2 design;
    };
    // x is divided by 1080 / 540 = 2. y keeps its scale but flips, as window y grows downwards:
    // (108, 96) gives (54, 960 - 96 = 864).
    const Case cases[] = {
        {{0, 0}, {0, 960}},       // top left of the window
        {{1080, 960}, {540, 0}},  // bottom right
        {{540, 480}, {270, 480}}, // centre
        {{108, 96}, {54, 864}},
    };
    for (const Case& c : cases) {
        const Vec2 design = director()->convertWindowToDesign(c.window);
        EXPECT_FLOAT_EQ(design.x, c.design.x);
        EXPECT_FLOAT_EQ(design.y, c.design.y);
    }
}

TEST_F(DirectorTest, EndTakesTheSceneDownAndLaterFramesDoNothing) {
    director()->runWithScene(JournalScene::create(&journal, "only"));
    journal.clear();
    director()->end();
    step(1);
    EXPECT_TRUE(director()->isEnding());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"only:exitStart", "only:exit", "only:cleanup",
                                                 "only:destroyed"}));
    const auto frames = director()->getTotalFrames();
    // Once the director has ended, further steps do not even move the frame counter.
    step(3);
    EXPECT_EQ(director()->getTotalFrames(), frames);
}

TEST_F(DirectorTest, ResetDropsScenesAndRestoresTheDefaults) {
    director()->runWithScene(JournalScene::create(&journal, "old"));
    director()->setAnimationInterval(0.5);
    director()->pause();
    director()->setDesignResolutionSize(100, 100, engine::ResolutionPolicy::EXACT_FIT);
    // Undoes the three settings above and frees the scene within the call, with no step needed.
    director()->reset();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(journal.back(), "old:destroyed");
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(director()->getWinSize(), engine::Size(540, 960));
}

} // namespace
