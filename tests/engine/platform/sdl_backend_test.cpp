// The window backend on SDL's dummy video driver: a real window without a display, with no
// hardware renderer, so frames take the software fallback (our rasteriser, one copy to the
// window). Events are pushed into SDL's queue as the window system would deliver them.

#include "RenderTestSupport.h"

#include "engine/app/Application.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/platform/Runner.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/scene/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/core/TextInputRouter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Notes the lifecycle hooks in the order they arrive. The focus test only constructs one and never
// passes it on, so being constructed must be enough for the backend's events to reach it.
class RecordingApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    int launches = 0;
    std::vector<std::string> calls;
};

class RecordingReceiver : public TextInputReceiver {
public:
    void insertText(std::string_view utf8) override { text += utf8; }
    // Removes one byte, not one character: of a two-byte UTF-8 letter the first byte stays behind.
    void deleteBackward() override {
        if (!text.empty()) text.pop_back();
    }
    std::string text;
};

class SdlBackendTest : public ::testing::Test {
protected:
    // SDL reads the driver name when its video system starts, so the variable must be set before
    // open.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        director()->reset();
        director()->setDesignResolutionSize(540, 960, ResolutionPolicy::EXACT_FIT);
        BackendConfig config;
        config.width = 270; // half the design size: every design point is half a pixel
        config.height = 480;
        config.vsync = false;
        config.clearColor = Color4B(0, 0, 0, 255);
        ASSERT_TRUE(backend.open(config));
        scene = Scene::create();
        director()->runWithScene(scene);
    }
    void TearDown() override {
        director()->reset();
        backend.close();
        AutoreleasePool::getInstance().clear();
    }
    static Director* director() { return Director::getInstance(); }
    // SDL_PushEvent copies the event into the queue, so a test may change the same variable and
    // push it again.
    static void push(SDL_Event event) { SDL_PushEvent(&event); }
    static SDL_Event mouseButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    SdlBackend backend;
    Scene* scene = nullptr;
};

// At half a pixel per point, 270 x 480 points from the lower-left corner cover 135 x 240 pixels:
// columns 0 to 134 and, with rows counted from the top, rows 240 to 479. The probes at (130, 250),
// x = 140 and y = 230 sit close on either side of those edges.
TEST_F(SdlBackendTest, DrawsTheDesignAreaStretchedOverTheWindow) {
    EXPECT_EQ(director()->getFrameSize(), Size(270, 480));
    LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255), 270, 480); // lower-left quarter
    scene->addChild(red);
    runFrames(backend, 1);
    int w = 0, h = 0;
    std::vector<uint8_t> pixels = backend.readPixels(&w, &h);
    ASSERT_EQ(w, 270);
    ASSERT_EQ(h, 480);
    auto pixel = [&](int x, int y) {
        // Four bytes per pixel, rows packed without padding, top row first: (10, 470) starts at
        // byte (470 * 270 + 10) * 4 = 507640.
        const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(pixel(10, 470), Color4B(255, 0, 0, 255)); // bottom-left of the window
    EXPECT_EQ(pixel(130, 250), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixel(140, 470).r, 0); // right of the quarter
    EXPECT_EQ(pixel(10, 230).r, 0);  // above it
}

TEST_F(SdlBackendTest, MouseBecomesTouchesInDesignPoints) {
    std::vector<std::string> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back("began " + std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                       std::to_string(static_cast<int>(t->getLocation().y)));
        return true;
    };
    listener->onTouchMoved = [&](Touch*, Event*) { seen.push_back("moved"); };
    listener->onTouchEnded = [&](Touch* t, Event*) {
        seen.push_back("ended " + std::to_string(static_cast<int>(t->getLocation().y)));
    };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    // From window to design, x doubles and y is flipped, then doubled. The press at (135, 240)
    // gives (270, 480), and the release at window y = 0 gives (480 - 0) * 2 = 960, the top of the
    // design area.
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 135, 240)); // window centre
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 135;
    motion.motion.y = 100;
    push(motion);
    push(mouseButton(SDL_MOUSEBUTTONUP, 135, 0));
    SDL_Event stray = mouseButton(SDL_MOUSEBUTTONUP, 1, 1); // no button held: ignored
    push(stray);
    EXPECT_TRUE(backend.pollEvents());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "began 270,480");
    EXPECT_EQ(seen[1], "moved");
    EXPECT_EQ(seen[2], "ended 960");
}

// Losing focus and being minimised both mean away; being restored and gaining focus both mean
// back. Only a change between the two states may call a hook, so four events give two calls.
TEST_F(SdlBackendTest, FocusAndMinimiseReachTheLifecycleHooksOnceEachWay) {
    RecordingApplication app;
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED)); // already away: no second call
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)); // already back
    EXPECT_TRUE(backend.pollEvents());
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_FALSE(backend.isInBackground());
}

// The checks of SDL_IsTextInputActive tie SDL's text input to the attachment: attach switches it
// on, detach off. Typed text arrives as SDL_TEXTINPUT, while backspace and return arrive as key
// presses and become deleteBackward and an inserted line break.
TEST_F(SdlBackendTest, KeyboardTextGoesToTheAttachedField) {
    RecordingReceiver field;
    TextInputRouter& router = TextInputRouter::getInstance();
    ASSERT_TRUE(router.attach(&field));
    EXPECT_TRUE(SDL_IsTextInputActive());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "ab\xC3\xA9");
    push(text);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    push(key);
    key.key.keysym.sym = SDLK_RETURN;
    push(key);
    backend.pollEvents();
    // Traced in bytes: the text event leaves 61 62 C3 A9, backspace takes off A9, and return adds
    // 0A.
    EXPECT_EQ(field.text, std::string("ab\xC3") + "\n");
    router.detach(&field);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(SdlBackendTest, ClosingTheWindowEndsTheRunCleanly) {
    RecordingApplication app;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Launch, a few frames, then the close arrives: the runner stops and takes the scene down.
    backend.close();
    director()->reset();
    BackendConfig config;
    config.width = 54;
    config.height = 96;
    config.vsync = false;
    RunOptions options;
    // Only a ceiling: should the close go unnoticed, the run still ends, and the check for fewer
    // than 10 frames fails.
    options.maxFrames = 1000;
    int frames = 0;
    // The address of frames is the key for unscheduling later. The counter equals 3 just once, so
    // a single quit is pushed, during the third update.
    director()->getScheduler()->scheduleUpdate(&frames, 0, false, [&](float) {
        if (++frames == 3) push(quit);
    });
    EXPECT_EQ(runApplication(backend, config, &app, options), 0);
    EXPECT_EQ(app.launches, 1);
    EXPECT_GE(frames, 3);
    EXPECT_LT(frames, 10);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    // The callback refers to locals of this test, so it must be gone before they are.
    director()->getScheduler()->unscheduleUpdate(&frames);
}

} // namespace

namespace {

TEST_F(SdlBackendTest, KeyPressesReachTheKeyHandlerOnceButNotWhileAFieldTypes) {
    std::vector<int> keys;
    backend.setKeyHandler([&](int key) { keys.push_back(key); });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_2;
    push(key);
    key.key.repeat = 1; // held down: not a second press
    push(key);
    key.key.repeat = 0;
    key.key.keysym.sym = SDLK_UP;
    push(key);
    backend.pollEvents();
    EXPECT_EQ(keys, (std::vector<int>{SDLK_2, SDLK_UP}));

    RecordingReceiver field;
    ASSERT_TRUE(TextInputRouter::getInstance().attach(&field));
    key.key.keysym.sym = SDLK_p;
    push(key);
    backend.pollEvents();
    EXPECT_EQ(keys.size(), 2u);
    TextInputRouter::getInstance().detach(&field);
    // The backend outlives this body and the handler refers to the local keys, so it is taken off
    // here.
    backend.setKeyHandler(nullptr);
}

TEST_F(SdlBackendTest, AFixedStepRunGivesEveryFrameTheSameDeltaInAWindowToo) {
    RunOptions options;
    options.maxFrames = 3;
    options.fixedDelta = 0.125f;
    options.fixedStep = true;
    // With a frame interval of 1 ms, measured time would hardly come out at 0.125 three times
    // over. That value is exact in binary, so the floats can be compared for equality.
    director()->setAnimationInterval(0.001);
    std::vector<float> deltas;
    director()->getScheduler()->scheduleUpdate(&deltas, 0, false, [&](float dt) { deltas.push_back(dt); });
    EXPECT_EQ(runFrames(backend, options), 3);
    director()->getScheduler()->unscheduleUpdate(&deltas);
    EXPECT_EQ(deltas, (std::vector<float>{0.125f, 0.125f, 0.125f}));
}

TEST(SdlBackendAspect, AResizedWindowKeepsTheDesignShapeLedByTheDimensionThatChangedMore) {
    const engine::Size design(540, 960);
    struct Case {
        int previousWidth, previousHeight, width, height, wantWidth, wantHeight;
    };
    // First case: width grows by 540 and height by 10, so width leads and height becomes 1080 *
    // 960 / 540 = 1920. Second: height falls by 480 and width grows by 5, so height leads and
    // width becomes 480 * 540 / 960 = 270. Third: an unchanged size stays as it is.
    for (const Case& c : {Case{540, 960, 1080, 970, 1080, 1920}, Case{540, 960, 545, 480, 270, 480},
                          Case{270, 480, 270, 480, 270, 480}}) {
        int w = c.width, h = c.height;
        SdlBackend::fitToAspect(c.previousWidth, c.previousHeight, design, &w, &h);
        EXPECT_EQ(w, c.wantWidth) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.wantHeight) << c.width << "x" << c.height;
    }
}

} // namespace
