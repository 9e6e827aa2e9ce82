// The typical game screen (background, 88 bricks, 30 signs, 20 labels, 3 particle bursts) at
// 540 x 960, drawn by
//   - the offscreen backend: our rasteriser (BM_TypicalScreenOffscreen);
//   - the window backend on SDL's offscreen video driver with the OpenGL renderer (Mesa), and
//     with no hardware renderer at all (the software fallback), each measured in the same run
//     as our rasteriser, alternating frame by frame (BM_TypicalScreenSideBySide).
// The window figures include presenting the frame (and, on OpenGL, waiting until it is drawn);
// on Mesa's software OpenGL they measure this machine's processor, not a graphics card.

#include "TypicalScreen.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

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
