#include "engine/platform/Runner.h"

#include "engine/app/Application.h"
#include "engine/core/Director.h"
#include "engine/base/Log.h"

#include <chrono>
#include <thread>

namespace engine {

namespace {

// Installs the backend as the Director's drawer and removes it again, also on early returns.
class ScopedFrameDrawer {
public:
    explicit ScopedFrameDrawer(FrameDrawer* drawer) : previous_(Director::getInstance()->getFrameDrawer()) {
        Director::getInstance()->setFrameDrawer(drawer);
    }
    ~ScopedFrameDrawer() { Director::getInstance()->setFrameDrawer(previous_); }
    ScopedFrameDrawer(const ScopedFrameDrawer&) = delete;
    ScopedFrameDrawer& operator=(const ScopedFrameDrawer&) = delete;

private:
    FrameDrawer* previous_;
};

using SteadyClock = std::chrono::steady_clock;

} // namespace

long runFrames(Backend& backend, long frames, float fixedDelta) {
    RunOptions options;
    options.maxFrames = frames;
    options.fixedDelta = fixedDelta;
    return runFrames(backend, options);
}

long runFrames(Backend& backend, const RunOptions& options) {
    const long frames = options.maxFrames;
    const float fixedDelta = options.fixedDelta;
    const bool measured = backend.isRealTime() && !options.fixedStep;
    ScopedFrameDrawer drawer(&backend);
    Director* director = Director::getInstance();
    long ran = 0;
    SteadyClock::time_point last = SteadyClock::now();
    while ((frames < 0 || ran < frames) && !director->isEnding()) {
        if (!backend.pollEvents()) break;
        float dt = fixedDelta;
        if (backend.isRealTime()) {
            SteadyClock::time_point now = SteadyClock::now();
            if (measured) dt = std::chrono::duration<float>(now - last).count();
            last = now;
            // A long stall (a dragged window, a debugger) must not become one giant step.
            if (dt > 0.25f) dt = static_cast<float>(director->getAnimationInterval());
        }
        if (options.beforeFrame) options.beforeFrame();
        director->mainLoop(dt);
        ++ran;
        if (backend.isRealTime()) {
            // Without vsync, or while the frame loop is stopped in the background, wait out the
            // rest of the frame interval instead of spinning.
            auto interval = std::chrono::duration<double>(director->getAnimationInterval());
            auto spent = SteadyClock::now() - last;
            if (spent < interval) std::this_thread::sleep_for(interval - spent);
        }
    }
    return ran;
}

int runApplication(Backend& backend, const BackendConfig& config, Application* application, const RunOptions& options) {
    if (application != nullptr) application->initGLContextAttrs();
    if (!backend.open(config)) {
        log("runner: the %s backend could not open", backend.name());
        return 1;
    }
    int code = 0;
    {
        ScopedFrameDrawer drawer(&backend);
        if (application != nullptr && !application->applicationDidFinishLaunching()) {
            log("runner: the application did not launch");
            code = 1;
        } else {
            runFrames(backend, options);
        }
        // One more frame after end(): the Director takes the running scene off the stage.
        Director* director = Director::getInstance();
        director->end();
        director->mainLoop(0.0f);
    }
    backend.close();
    return code;
}

} // namespace engine
