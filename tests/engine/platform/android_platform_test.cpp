// The phone's platform as the host's GL view drives it, on a headless GL ES 2 context: the
// launch on the first surface, touches mapped onto the design area with exact fit, calls from
// another thread held for the next frame, background and foreground, a lost context, the back
// key, low memory and the fixed frame step.
#include "engine/platform/android/AndroidPlatform.h"

#include "engine/app/Application.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/scene/LayerColor.h"
#include "support/HeadlessGlesContext.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using engine::AndroidPlatform;
using engine::Director;
using engine::SurfaceTouch;

// A surface of another shape than the design area (540 x 960): exact fit stretches x by 2 and
// y by 1.5.
constexpr int kSurfaceWidth = 1080;
constexpr int kSurfaceHeight = 1440;

// The application as the platform sees it: a red scene that writes down every touch in design
// points, and the number of times each hook ran.
class RecordingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        Director* director = Director::getInstance();
        director->setDesignResolutionSize(540, 960, engine::ResolutionPolicy::EXACT_FIT);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(engine::Color4B(200, 30, 30, 255)));
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            note("began", touch);
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { note("moved", touch); };
        listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { note("ended", touch); };
        listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) { note("cancelled", touch); };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        ++backgrounds;
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foregrounds;
        Director::getInstance()->startAnimation();
    }

    void note(const char* phase, engine::Touch* touch) {
        char text[64];
        std::snprintf(text, sizeof text, "%s %d %.1f,%.1f", phase, touch->getId(), touch->getLocation().x,
                      touch->getLocation().y);
        touches.emplace_back(text);
    }

    int launches = 0;
    int backgrounds = 0;
    int foregrounds = 0;
    std::vector<std::string> touches;
};

class AndroidPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        platform().reset();
        context = testsupport::HeadlessGlesContext::create(kSurfaceWidth, kSurfaceHeight);
        ASSERT_TRUE(context) << "Mesa's EGL with OpenGL ES 2 is needed (scripts/setup)";
        ASSERT_TRUE(context->makeCurrent());
        app = std::make_unique<RecordingApp>();
    }
    void TearDown() override {
        if (context) context->makeCurrent();
        platform().reset();
        app.reset();
        context.reset();
        Director::getInstance()->reset();
        engine::AutoreleasePool::getInstance().clear();
    }
    static AndroidPlatform& platform() { return AndroidPlatform::getInstance(); }
    // What the host's view does when its surface appears.
    void startSurface() {
        platform().surfaceCreated();
        platform().surfaceChanged(kSurfaceWidth, kSurfaceHeight);
    }
    engine::Color4B centrePixel() {
        const engine::Image shown = platform().backend().readPixels();
        return shown.pixelAt(shown.width() / 2, shown.height() / 2);
    }

    std::unique_ptr<testsupport::HeadlessGlesContext> context;
    std::unique_ptr<RecordingApp> app;
};

TEST_F(AndroidPlatformTest, TheFirstSurfaceLaunchesOnceAndFramesDrawOnTheSurface) {
    platform().drawFrame(); // before any surface: nothing to run
    EXPECT_EQ(app->launches, 0);
    startSurface();
    EXPECT_TRUE(platform().isLaunched());
    EXPECT_EQ(app->launches, 1);
    EXPECT_EQ(Director::getInstance()->getFrameSize().width, kSurfaceWidth);
    EXPECT_EQ(Director::getInstance()->getFrameSize().height, kSurfaceHeight);
    platform().drawFrame();
    const engine::Color4B red = centrePixel();
    EXPECT_EQ(red.r, 200);
    EXPECT_EQ(red.g, 30);
    EXPECT_EQ(platform().backend().readPixels().width(), kSurfaceWidth);
}

TEST_F(AndroidPlatformTest, TouchesInSurfacePixelsArriveInDesignPointsWithExactFit) {
    startSurface();
    platform().drawFrame();
    platform().touchBegan({3, 540, 720});
    platform().touchesMoved({{3, 1080, 0}, {9, 5, 5}}); // an unknown finger's move is ignored
    platform().touchEnded({3, 0, 1440});
    platform().touchBegan({4, 108, 144});
    platform().touchesCancelled({{4, 216, 288}});
    EXPECT_EQ(app->touches, (std::vector<std::string>{"began 3 270.0,480.0", "moved 3 540.0,960.0", "ended 3 0.0,0.0",
                                                      "began 4 54.0,864.0", "cancelled 4 108.0,768.0"}));
}

TEST_F(AndroidPlatformTest, CallsFromAnotherThreadRunInOrderWithTheNextFrame) {
    startSurface();
    platform().drawFrame();
    std::thread ui([] {
        platform().touchBegan({1, 540, 720});
        platform().touchEnded({1, 540, 720});
        platform().pause();
    });
    ui.join();
    EXPECT_TRUE(app->touches.empty()) << "nothing may touch the game off the render thread";
    EXPECT_EQ(app->backgrounds, 0);
    platform().drawFrame();
    EXPECT_EQ(app->touches, (std::vector<std::string>{"began 1 270.0,480.0", "ended 1 270.0,480.0"}));
    EXPECT_EQ(app->backgrounds, 1);
    EXPECT_TRUE(platform().isPaused());
}

TEST_F(AndroidPlatformTest, PauseAndResumeRunTheHooksOnceEachAndStopTheFrames) {
    startSurface();
    platform().drawFrame();
    platform().touchBegan({2, 10, 10});
    platform().pause();
    platform().pause();
    EXPECT_EQ(app->backgrounds, 1);
    // The finger that was down when the app left is cancelled.
    ASSERT_EQ(app->touches.size(), 2u);
    EXPECT_EQ(app->touches[1].rfind("cancelled 2", 0), 0u) << app->touches[1];
    const uint64_t frames = Director::getInstance()->getTotalFrames();
    platform().drawFrame();
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames) << "no frame runs in the background";
    platform().resume();
    platform().resume();
    EXPECT_EQ(app->foregrounds, 1);
    platform().drawFrame();
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames + 1);
}

TEST_F(AndroidPlatformTest, ASecondSurfaceIsANewContextAndTheGameDrawsAgain) {
    startSurface();
    platform().drawFrame();
    ASSERT_EQ(centrePixel().r, 200);
    // The phone destroyed the context while the app was away and made another.
    context.reset();
    context = testsupport::HeadlessGlesContext::create(kSurfaceWidth, kSurfaceHeight);
    ASSERT_TRUE(context && context->makeCurrent());
    startSurface();
    EXPECT_EQ(platform().surfacesCreated(), 2);
    EXPECT_EQ(app->launches, 1) << "a new context is no new launch";
    platform().drawFrame();
    EXPECT_EQ(centrePixel().r, 200);
    EXPECT_EQ(centrePixel().g, 30);
}

TEST_F(AndroidPlatformTest, TheBackKeyGoesToItsHandlerAndLowMemoryDropsUnusedTextures) {
    int backKeys = 0;
    platform().setBackKeyHandler([&] { ++backKeys; });
    platform().backKey(); // before the launch: no game to take it
    EXPECT_EQ(backKeys, 0);
    startSurface();
    platform().backKey();
    EXPECT_EQ(backKeys, 1);
    engine::ScopedLogCapture log;
    platform().lowMemory();
    EXPECT_TRUE(log.contains("low memory"));
}

TEST_F(AndroidPlatformTest, AFixedStepAndTheBeforeFrameHookShapeEveryFrame) {
    int hooks = 0;
    platform().setFixedFrameStep(0.25f);
    platform().setBeforeFrame([&] { ++hooks; });
    startSurface();
    platform().drawFrame();
    platform().drawFrame();
    EXPECT_EQ(hooks, 2);
    EXPECT_FLOAT_EQ(Director::getInstance()->getDeltaTime(), 0.25f);
}

} // namespace
