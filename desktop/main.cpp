// stackfall: the desktop game. It opens a window and plays the whole game, with the desktop
// stand-in of the phone's host (adverts, toasts, analytics) and, when installed beside it, the
// local game server on loopback. With --headless it plays without a display, offscreen.

#include "Autopilot.h"
#include "GameClock.h"
#include "KeyControls.h"
#include "LocalServer.h"
#include "Options.h"

#include "AppDelegate.h"
#include "host/DesktopHost.h"
#include "manager/SimpleAudio.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Runner.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/platform/sdl/SdlBackend.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

const char* kHeadlessHint =
    "stackfall: no display to open a window on.\n"
    "  Play headless instead, with the bot and screenshots:\n"
    "    %s --headless --autoplay 60 --shots shots/\n";

bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0') ||
           (driver != nullptr && *driver != '\0');
}

bool makeFolder(const std::string& path) {
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!partial.empty()) mkdir(partial.c_str(), 0755);
        }
        if (i < path.size()) partial += path[i];
    }
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The address the game talks to: the option, or the local server started now.
std::string serverAddress(const desktop::Options& options, const char* program, desktop::LocalServer& server) {
    if (!options.serverUrl.empty()) return options.serverUrl;
    const std::string binary = desktop::LocalServer::findProgram(program);
    if (binary.empty()) {
        engine::log("stackfall: no stackfall-server beside the game; playing without the game server");
        return {};
    }
    if (!server.start(binary, engine::FileUtils::getInstance().getWritablePath())) return {};
    return server.baseUrl();
}

int runWindow(const desktop::Options& options, AppDelegate& app, const char* program) {
    engine::SdlBackend backend;
    engine::BackendConfig config;
    config.title = "Stackfall";
    config.keepDesignAspect = true;
    if (options.scale > 0) {
        config.width = static_cast<int>(540 * options.scale);
        config.height = static_cast<int>(960 * options.scale);
    }
    desktop::KeyControls keys;
    backend.setKeyHandler([&keys](int key) { keys.perform(desktop::KeyControls::commandForKey(key)); });
    // Sound through SDL_mixer for the whole run; back to the silent backend before the window
    // library shuts SDL down, so the mixer closes its device first.
    engine::AudioEngine::getInstance().setBackend(engine::createAudioBackend("sdl"));
    int code = engine::runApplication(backend, config, &app, {});
    SimpleAudio::destroyInstance();
    engine::AudioEngine::getInstance().setBackend(nullptr);
    if (code != 0) std::fprintf(stderr, kHeadlessHint, program);
    return code;
}

int runHeadless(const desktop::Options& options, AppDelegate& app) {
    engine::OffscreenBackend backend;
    engine::BackendConfig config;
    if (!options.shotsDir.empty() && !makeFolder(options.shotsDir)) {
        std::fprintf(stderr, "stackfall: cannot make the screenshot folder %s\n", options.shotsDir.c_str());
        return 1;
    }
    desktop::Autopilot pilot(backend, options.shotsDir, options.autoplaySeconds, nullptr);
    pilot.install();
    engine::RunOptions run;
    // Stops when the pilot is done; the cap only guards against a run that never ends.
    run.maxFrames = static_cast<long>((options.autoplaySeconds + 120.0) * 60.0);
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(&backend, 1000, false, [&](float) {
        if (pilot.isFinished()) backend.requestQuit();
    });
    int code = engine::runApplication(backend, config, &app, run);
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(&backend);
    const desktop::RunSummary& summary = pilot.finish();
    std::printf("%s", desktop::Autopilot::summaryText(summary).c_str());
    return code;
}

} // namespace

int main(int argc, char** argv) {
    desktop::ParseResult parsed = desktop::parseOptions(argc, argv);
    if (!parsed.options) {
        std::fprintf(stderr, "stackfall: %s\n%s", parsed.error.c_str(), desktop::usageText(argv[0]).c_str());
        return 2;
    }
    const desktop::Options& options = *parsed.options;
    if (options.help) {
        std::printf("%s", desktop::usageText(argv[0]).c_str());
        return 0;
    }
    if (!options.headless && !hasDisplay()) {
        std::fprintf(stderr, kHeadlessHint, argv[0]);
        return 2;
    }
    if (!options.writableDir.empty()) {
        if (!makeFolder(options.writableDir)) {
            std::fprintf(stderr, "stackfall: cannot make the folder %s\n", options.writableDir.c_str());
            return 1;
        }
        setenv(engine::FileUtils::kWritableDirEnv, options.writableDir.c_str(), 1);
        engine::FileUtils::getInstance().resetWritablePath();
    }

    // A headless run always follows the frames, so it is the same on every machine; a seed
    // fixes where the game's clock starts.
    std::optional<desktop::ScopedFrameClock> frameClock;
    if (options.seed) frameClock.emplace(*options.seed);
    else if (options.headless) frameClock.emplace(static_cast<long long>(engine::clock().nowTime()));

    desktop::LocalServer server;
    DesktopHostSettings hostSettings;
    hostSettings.serverAddress = serverAddress(options, argv[0], server);
    DesktopHost host(hostSettings);
    host.install();

    AppDelegate app;
    int code = options.headless ? runHeadless(options, app) : runWindow(options, app, argv[0]);
    // The sounds go before the audio player they unload from, which lives to the very end.
    SimpleAudio::destroyInstance();
    return code;
}
