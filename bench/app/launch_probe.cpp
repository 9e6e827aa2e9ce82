// Starts the game as the headless desktop game does (desktop host, application object, offscreen
// backend), draws the first frame of the launch screen, prints the monotonic clock in
// nanoseconds at that moment and exits. The start-up benchmark spawns it.
#include "AppDelegate.h"
#include "host/DesktopJavaHost.h"
#include "manager/SimpleAudio.h"

#include "engine/core/Director.h"
#include "engine/platform/offscreen/OffscreenBackend.h"

#include <cstdio>
#include <ctime>

int main() {
    DesktopJavaHost host(DesktopJavaHostSettings{});
    host.install();
    AppDelegate app;
    engine::OffscreenBackend backend;
    app.initGLContextAttrs();
    if (!backend.open(engine::BackendConfig())) return 1;
    engine::Director* director = engine::Director::getInstance();
    director->setFrameDrawer(&backend);
    if (!app.applicationDidFinishLaunching()) return 1;
    director->mainLoop(1.0f / 60.0f);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (backend.framesDrawn() < 1) return 1;
    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    director->setFrameDrawer(nullptr);
    SimpleAudio::destroyInstance();
    return 0;
}
