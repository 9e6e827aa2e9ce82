// The typical game screen (background, 88 bricks, 30 signs, 20 labels, 3 particle bursts) at
// 540 x 960, drawn by
//   - the offscreen backend: our rasteriser (BM_TypicalScreenOffscreen);
//   - the window backend on SDL's offscreen video driver with the OpenGL renderer (Mesa), and
//     with no hardware renderer at all (the software fallback), each measured in the same run
//     as our rasteriser, alternating frame by frame (BM_TypicalScreenSideBySide);
//   - the phone's OpenGL ES 2 renderer on a headless Mesa context (EGL, no display) beside the
//     window on SDL's OpenGL renderer, alternating frame by frame (BM_TypicalScreenGlesBesideWindow).
// The window figures include presenting the frame (and, on OpenGL, waiting until it is drawn);
// on Mesa's software OpenGL they measure this machine's processor, not a graphics card.

#include "TypicalScreen.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/platform/gles/GlesBackend.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "support/HeadlessGlesContext.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

using namespace engine;

namespace {

BackendConfig screenConfig() {
    BackendConfig config;
    config.width = 540;
    config.height = 960;
    config.vsync = false;
    return config;
}

struct Screen {
    OffscreenBackend offscreen;
    std::unique_ptr<screentest::TypicalScreen> screen;
    bool ready = false;
    Screen() {
        Director::getInstance()->setDesignResolutionSize(540, 960, ResolutionPolicy::EXACT_FIT);
        ready = offscreen.open(screenConfig()) && screentest::useGeneratedResources(GAME_RESOURCES_DIR);
        if (ready) screen = std::make_unique<screentest::TypicalScreen>();
    }
};

Screen& screen() {
    static Screen instance;
    return instance;
}

void BM_TypicalScreenOffscreen(benchmark::State& state) {
    Screen& s = screen();
    if (!s.ready) {
        state.SkipWithError("no generated resources");
        return;
    }
    for (auto _ : state) {
        s.offscreen.drawFrame(s.screen->scene.get());
        benchmark::DoNotOptimize(s.offscreen.frame().data());
    }
    state.counters["quads"] = s.screen->quads;
}
BENCHMARK(BM_TypicalScreenOffscreen)->Unit(benchmark::kMillisecond);

// Arg 0: the window on the OpenGL renderer; 1: the window without a hardware renderer.
void BM_TypicalScreenSideBySide(benchmark::State& state) {
    Screen& s = screen();
    if (!s.ready) {
        state.SkipWithError("no generated resources");
        return;
    }
    const bool software = state.range(0) == 1;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, software ? "software" : "opengl");
    SdlBackend window;
    if (!window.open(screenConfig())) {
        state.SkipWithError("the window backend did not open");
        return;
    }
    // OpenGL draws behind the caller's back: a one-pixel read after each frame waits until the
    // frame is done, so the window figure is the whole frame, not its submission.
    SDL_Renderer* renderer = SDL_GetRenderer(SDL_GL_GetCurrentWindow());
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, windowTime{};
    for (auto _ : state) {
        Clock::time_point a = Clock::now();
        s.offscreen.drawFrame(s.screen->scene.get());
        Clock::time_point b = Clock::now();
        window.drawFrame(s.screen->scene.get());
        if (!software && renderer != nullptr) {
            SDL_Rect one{0, 0, 1, 1};
            uint32_t pixel = 0;
            SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
            benchmark::DoNotOptimize(pixel);
        }
        Clock::time_point c = Clock::now();
        ours += b - a;
        windowTime += c - b;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = std::chrono::duration<double, std::milli>(ours).count() / n;
    state.counters["window_ms"] = std::chrono::duration<double, std::milli>(windowTime).count() / n;
    state.counters["quads"] = s.screen->quads;
    state.SetLabel(window.rendererName());
    window.close();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    // The offscreen backend is the Director's frame size owner for the other benchmarks.
    s.offscreen.open(screenConfig());
}
BENCHMARK(BM_TypicalScreenSideBySide)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same screen for the OpenGL ES renderer, built from atlases loaded anew: a texture keeps one
// backend's copy, so two backends drawing the same textures would upload them every frame.
std::unique_ptr<screentest::TypicalScreen> screenWithItsOwnTextures() {
    SpriteFrameCache::getInstance().removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    if (!screentest::useGeneratedResources(GAME_RESOURCES_DIR)) return nullptr;
    return std::make_unique<screentest::TypicalScreen>();
}

// Each frame is timed from its draw until a one-pixel read returns (the frame is then done), on
// the context it draws with; switching contexts between the two is not timed.
void BM_TypicalScreenGlesBesideWindow(benchmark::State& state) {
    Screen& s = screen();
    if (!s.ready) {
        state.SkipWithError("no generated resources");
        return;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SdlBackend window;
    if (!window.open(screenConfig())) {
        state.SkipWithError("the window backend did not open");
        return;
    }
    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext sdlContext = SDL_GL_GetCurrentContext();
    SDL_Renderer* renderer = SDL_GetRenderer(sdlWindow);
    std::unique_ptr<testsupport::HeadlessGlesContext> context = testsupport::HeadlessGlesContext::create(540, 960);
    std::unique_ptr<screentest::TypicalScreen> glesScreen = screenWithItsOwnTextures();
    GlesBackend gles;
    if (!context || !context->makeCurrent() || !glesScreen || !gles.open(screenConfig())) {
        state.SkipWithError("no headless OpenGL ES context");
        window.close();
        return;
    }
    auto toWindow = [&] {
        // SDL believes its context is still current; it is told otherwise first.
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_MakeCurrent(sdlWindow, sdlContext);
    };
    // One frame each to upload the textures.
    gles.drawFrame(glesScreen->scene.get());
    toWindow();
    window.drawFrame(s.screen->scene.get());
    const uint64_t uploadsBefore = gles.gles()->textureUploads();
    using Clock = std::chrono::steady_clock;
    Clock::duration glesTime{}, windowTime{};
    // Frames alternate in runs of the argument's length (1: every frame), so that the cost of
    // switching contexts stays out of both figures.
    const long run = std::max<long>(1, state.range(0));
    long frame = 0;
    uint64_t glesFrames = 0, windowFrames = 0;
    for (auto _ : state) {
        const bool glesTurn = (frame++ / run) % 2 == 0;
        const bool switching = frame == 1 || (frame - 1) % run == 0;
        if (glesTurn) {
            if (switching) context->makeCurrent();
            Clock::time_point a = Clock::now();
            gles.drawFrame(glesScreen->scene.get());
            uint8_t pixel[4];
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            benchmark::DoNotOptimize(pixel);
            glesTime += Clock::now() - a;
            ++glesFrames;
        } else {
            if (switching) toWindow();
            Clock::time_point c = Clock::now();
            window.drawFrame(s.screen->scene.get());
            SDL_Rect one{0, 0, 1, 1};
            uint32_t windowPixel = 0;
            SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &windowPixel, 4);
            benchmark::DoNotOptimize(windowPixel);
            windowTime += Clock::now() - c;
            ++windowFrames;
        }
    }
    const double glesMs = std::chrono::duration<double, std::milli>(glesTime).count() / std::max<double>(1, glesFrames);
    const double windowMs = std::chrono::duration<double, std::milli>(windowTime).count() / std::max<double>(1, windowFrames);
    state.counters["gles_ms"] = glesMs;
    state.counters["window_ms"] = windowMs;
    state.counters["gles_per_window"] = windowMs > 0 ? glesMs / windowMs : 0;
    state.counters["gles_draw_calls"] = gles.gles()->lastDrawCalls();
    // Uploads while timed: 0 when every texture stayed cached.
    state.counters["gles_uploads"] = static_cast<double>(gles.gles()->textureUploads() - uploadsBefore);
    state.counters["quads"] = s.screen->quads;
    state.SetLabel(context->rendererName());
    context->makeCurrent();
    gles.close();
    context.reset();
    glesScreen.reset();
    AutoreleasePool::getInstance().clear();
    toWindow();
    window.close();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    s.offscreen.open(screenConfig());
}
BENCHMARK(BM_TypicalScreenGlesBesideWindow)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace

namespace {
// The background frame alone, stretched over the whole screen: the largest single quad of a frame.
void BM_StretchedBackgroundOffscreen(benchmark::State& state) {
    Screen& s = screen();
    if (!s.ready) {
        state.SkipWithError("no generated resources");
        return;
    }
    engine::RefPtr<engine::Scene> background = screentest::stretchedBackground(540, 960);
    for (auto _ : state) {
        s.offscreen.drawFrame(background.get());
        benchmark::DoNotOptimize(s.offscreen.frame().data());
    }
}
BENCHMARK(BM_StretchedBackgroundOffscreen)->Unit(benchmark::kMillisecond);
} // namespace
