// The frame runner on the offscreen and null backends: fixed steps, launch hook, clean end.

#include "engine/app/Application.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/platform/Runner.h"
#include "engine/platform/null/NullBackend.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/scene/LayerColor.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Stands in for a game: it sets up a design area of 54 by 96 and runs a scene whose left half is
// green, then reports success or failure as the test asked.
class TestApplication : public Application {
public:
    explicit TestApplication(bool launches) : launches_(launches) {}
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        director->setDesignResolutionSize(54, 96, ResolutionPolicy::EXACT_FIT);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(0, 128, 0, 255), 27, 96)); // the left half
        director->runWithScene(scene);
        // The scene is already running when failure is reported, so a failed launch leaves
        // something for the runner to clear away.
        return launches_;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    bool launches_;
};

// The director and the pool are shared by the whole process, so every test starts from a reset
// director and leaves none of its objects behind. The pool is cleared after the reset to free what
// the reset let go.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override {
        Director::getInstance()->reset();
        AutoreleasePool::getInstance().clear();
    }
};

TEST_F(RunnerTest, OffscreenRunsFixedStepsDrawsTheLaunchedSceneAndEndsCleanly) {
    TestApplication app(true);
    OffscreenBackend backend;
    BackendConfig config;
    config.designSize = Size(54, 96);
    config.width = 108; // twice the design area: exact fit stretches it
    config.height = 192;
    RunOptions options;
    options.maxFrames = 12;
    // With a fixed step the director sees 0.25 s per frame however fast the machine is.
    options.fixedDelta = 0.25f;
    EXPECT_EQ(runApplication(backend, config, &app, options), 0);
    EXPECT_EQ(backend.framesDrawn(), 12);
    EXPECT_FLOAT_EQ(Director::getInstance()->getDeltaTime(), 0.25f);
    // The 27 units of green become 54 pixels at double size, so column 53 is the last green one
    // and column 54 the first black one.
    EXPECT_EQ(backend.frame().pixelAt(53, 100), Color4B(0, 128, 0, 255));
    EXPECT_EQ(backend.frame().pixelAt(54, 100), Color4B(0, 0, 0, 255));
    // After the run the director must hold neither the scene nor the frame drawer, since the
    // backend is a local of this test.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(Director::getInstance()->getFrameDrawer(), nullptr);
}

// A long headless run draws the pixels of one frame in N: the picture is the one of the last
// such frame, while every frame still runs.
TEST_F(RunnerTest, OffscreenDrawsThePictureOfOneFrameInTheInterval) {
    TestApplication app(true);
    OffscreenBackend backend;
    backend.setPictureInterval(3);
    BackendConfig config;
    config.designSize = Size(54, 96);
    RunOptions options;
    options.maxFrames = 5;
    int frame = 0;
    // Before frame k the left half turns grey level 10 k: frames 0 and 3 are pictured.
    options.beforeFrame = [&frame] {
        Scene* scene = Director::getInstance()->getRunningScene();
        // The hook does not rely on a scene being there. The cast holds because the front child is
        // the colour layer added at launch.
        if (scene != nullptr && !scene->getChildren().empty()) {
            const auto level = static_cast<uint8_t>(10 * frame);
            static_cast<LayerColor*>(scene->getChildren().front())->setColor(Color3B(level, level, level));
        }
        // Counting up at the end keeps frame equal to the index of the coming frame while the hook
        // runs.
        ++frame;
    };
    EXPECT_EQ(runApplication(backend, config, &app, options), 0);
    EXPECT_EQ(frame, 5);
    EXPECT_EQ(backend.framesDrawn(), 5);
    // Five frames have indexes 0 to 4. Frame 3 is the last one pictured, so the level is 30, not
    // the 40 set before frame 4; framesDrawn still counts all five.
    EXPECT_EQ(backend.frame().pixelAt(10, 50), Color4B(30, 30, 30, 255));
}

TEST_F(RunnerTest, FailedLaunchOrQuitStopsTheRun) {
    TestApplication failing(false);
    NullBackend null;
    RunOptions options;
    options.maxFrames = 5;
    // A launch that returns false gives exit code 1 without drawing a frame, and the scene it had
    // started is gone afterwards.
    EXPECT_EQ(runApplication(null, BackendConfig(), &failing, options), 1);
    EXPECT_EQ(null.framesDrawn(), 0);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);

    Director::getInstance()->reset();
    NullBackend quitting;
    // runFrames works on a backend that is already open, so the test opens it itself. It returns
    // the number of frames run: 3 at first, then 0 because the quit request is seen before another
    // frame starts.
    ASSERT_TRUE(quitting.open(BackendConfig()));
    EXPECT_EQ(runFrames(quitting, 3), 3);
    quitting.requestQuit();
    EXPECT_EQ(runFrames(quitting, 3), 0);
}

TEST_F(RunnerTest, TheBeforeFrameHookRunsOnceBeforeEachFrame) {
    NullBackend backend;
    ASSERT_TRUE(backend.open(BackendConfig()));
    std::vector<uint64_t> framesSeen;
    RunOptions options;
    options.maxFrames = 4;
    options.beforeFrame = [&] { framesSeen.push_back(Director::getInstance()->getTotalFrames()); };
    EXPECT_EQ(runFrames(backend, options), 4);
    // The director's total need not start at zero, so the expected numbers are taken relative to
    // the first one seen. The empty check avoids front() on an empty vector if the hook never ran.
    // A hook called twice in a frame would show as a repeated number, a skipped one as a gap.
    const uint64_t first = framesSeen.empty() ? 0 : framesSeen.front();
    EXPECT_EQ(framesSeen, (std::vector<uint64_t>{first, first + 1, first + 2, first + 3}));
}

} // namespace
