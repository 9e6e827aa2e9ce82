// stackfall: the desktop game. It opens a window and plays the whole game, with the desktop
// stand-in of the phone's host (adverts, toasts, analytics) and, when installed beside it, the
// local game server on loopback. With --headless it plays without a display, offscreen; with
// --replay it plays a recorded game back.

#include "Autopilot.h"
#include "GameRecorder.h"
#include "KeyControls.h"
#include "LocalServer.h"
#include "MonkeyRun.h"
#include "Options.h"
#include "SceneSearch.h"

#include "AppDelegate.h"
#include "autoplay/FrameClock.h"
#include "autoplay/GameBot.h"
#include "autoplay/GameSession.h"
#include "autoplay/Replay.h"
#include "autoplay/ScratchPlayerFolder.h"
#include "host/DesktopJavaHost.h"
#include "tavosns/SNSSettings.h"
#include "manager/SimpleAudio.h"
#include "scene/ErrorScene.h"
#include "scene/StartCheck.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Runner.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/storage/KeyValueStore.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <thread>

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

const char* kHeadlessHint =
    "stackfall: no display to open a window on.\n"
    "  Play headless instead, with the bot and screenshots:\n"
    "    %s --headless --autoplay 60 --shots shots/\n";

bool makeFolder(const std::string& path) {
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if ((i == path.size() || path[i] == '/') && !partial.empty()) mkdir(partial.c_str(), 0755);
        if (i < path.size()) partial += path[i];
    }
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Prints why the game cannot start, once.
void reportStartProblem(const std::string& problem) {
    static bool reported = false;
    if (reported || problem.empty()) return;
    reported = true;
    std::fprintf(stderr, "stackfall: %s\n", problem.c_str());
}

// The address the game talks to: the option, or the local server started now.
std::string serverAddress(const desktop::Options& options, desktop::LocalServer& server) {
    if (!options.serverUrl.empty()) return options.serverUrl;
    const std::string binary = desktop::LocalServer::findProgramBesideThisGame();
    if (binary.empty()) {
        engine::log("stackfall: no stackfall-server beside the game; playing without the game server");
        return {};
    }
    // The monkey tries the game, not the server's re-play of its games: its server ranks the
    // scores it is sent at once, so the world rank board has the player's row to show (and to
    // build again) from the first visit on.
    const bool monkey = options.monkeySeconds > 0 || !options.monkeyEventsFile.empty();
    const std::vector<std::string> ranking =
        monkey ? std::vector<std::string>{"--verify-scores", "off"} : std::vector<std::string>{};
    if (!server.start(binary, engine::FileUtils::getInstance().getWritablePath(), 3.0, ranking)) return {};
    return server.baseUrl();
}

// Points the game-server client at the server the run uses (the local one, or --server).
void useGameServer(const std::string& baseUrl) {
    if (baseUrl.empty()) return;
    CSNSSettings::getInstance().setMainUrl(baseUrl);
    CSNSSettings::getInstance().setAlternativeUrl(baseUrl);
}

// The clock a run follows. A frame clock (one fixed step per frame) when the game must be
// reproducible: a fixed seed, a recording, every headless run. Null: the wall clock.
std::shared_ptr<FrameClock> frameClockFor(const desktop::Options& options) {
    if (options.seed) return std::make_shared<FrameClock>(static_cast<double>(*options.seed), kFrameSeconds);
    if (options.headless || !options.recordFile.empty())
        return std::make_shared<FrameClock>(std::floor(engine::clock().nowSeconds()), kFrameSeconds);
    return nullptr;
}

// What runs before every frame of a run: the pilot's touches, the recorder, the clock's step.
struct FrameHooks {
    std::shared_ptr<FrameClock> clock;
    desktop::Autopilot* pilot = nullptr;
    desktop::GameRecorder* recorder = nullptr;

    void apply(engine::RunOptions& run) {
        if (clock) {
            engine::setClock(clock);
            run.fixedStep = true;
            run.fixedDelta = clock->frameSeconds();
        }
        run.beforeFrame = [this, step = run.fixedDelta] {
            if (pilot != nullptr) pilot->beforeFrame(step);
            if (recorder != nullptr && recorder->beforeFrame() && clock) {
                clock = std::make_shared<FrameClock>(clock->nowSeconds(), clock->frameSeconds());
                engine::setClock(clock);
            }
            if (clock) clock->advanceFrame();
        };
    }
};

int runWindow(const desktop::Options& options, AppDelegate& app, const char* program, FrameHooks& hooks) {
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
    engine::RunOptions run;
    hooks.apply(run);
    // The error screen shows why the game cannot start; the terminal says it too, at once.
    // An error screen without a font to write on would be a blank window that explains
    // nothing: the terminal's words are then all there is, and the window closes.
    auto beforeFrame = run.beforeFrame;
    run.beforeFrame = [&app, beforeFrame] {
        beforeFrame();
        if (app.getStartProblem().empty()) return;
        reportStartProblem(app.getStartProblem());
        engine::Director* director = engine::Director::getInstance();
        const ErrorScene* error = desktop::findBelow<ErrorScene>(director->getRunningScene());
        if (error != nullptr && !error->showsMessage()) {
            std::fprintf(stderr, "stackfall: no font to write this in the window; closing it\n");
            director->end();
        }
    };
    int code = engine::runApplication(backend, config, &app, run);
    SimpleAudio::destroyInstance();
    engine::AudioEngine::getInstance().setBackend(nullptr);
    if (code != 0) std::fprintf(stderr, kHeadlessHint, program);
    if (code == 0 && !app.getStartProblem().empty()) return 1;
    return code;
}

int runHeadless(const desktop::Options& options, AppDelegate& app, FrameHooks& hooks) {
    if (!options.shotsDir.empty() && !makeFolder(options.shotsDir)) {
        std::fprintf(stderr, "stackfall: cannot make the screenshot folder %s\n", options.shotsDir.c_str());
        return 1;
    }
    engine::OffscreenBackend backend;
    // The bot touches the screen through a game session; the session's own clock is replaced by
    // the run's, which the hooks move once per frame.
    GameSession touches(ReplayPlayerSetup{}, hooks.clock->startSeconds(), hooks.clock->frameSeconds());
    GameBot bot;
    desktop::Autopilot pilot(backend, options.shotsDir, options.autoplaySeconds, [&](float) { bot.act(touches); });
    hooks.pilot = &pilot;
    engine::RunOptions run;
    hooks.apply(run);
    // Stops when the pilot is done; the cap only guards against a run that never ends.
    // The game, giving up after it (at most two minutes), the end sequence, the guest login and
    // the rank board: room for all of it.
    run.maxFrames = static_cast<long>((options.autoplaySeconds + 300.0) * 60.0);
    auto beforeFrame = run.beforeFrame;
    run.beforeFrame = [&, beforeFrame] {
        beforeFrame();
        if (!app.getStartProblem().empty()) {
            reportStartProblem(app.getStartProblem());
            backend.requestQuit();
        } else if (pilot.isFinished()) {
            if (hooks.recorder != nullptr) hooks.recorder->finish();
            backend.requestQuit();
        }
    };
    engine::BackendConfig config;
    if (options.scale > 0) {
        // The pictures at the size a window of that scale has, text drawn at its density.
        config.width = static_cast<int>(std::lround(540 * options.scale));
        config.height = static_cast<int>(std::lround(960 * options.scale));
    }
    int code = engine::runApplication(backend, config, &app, run);
    hooks.pilot = nullptr;
    if (!app.getStartProblem().empty()) return 1;
    const desktop::RunSummary& summary = pilot.finish();
    std::printf("%s", desktop::Autopilot::summaryText(summary).c_str());
    if (code == 0 && !summary.playingReached) {
        std::fprintf(stderr, "stackfall: the game never came to the playing scene\n");
        return 1;
    }
    return code;
}

// Plays a recorded game back from its start, in a window or headless, and prints its summary.
int runReplay(const desktop::Options& options, const Replay& replay, AppDelegate& app) {
    std::unique_ptr<engine::Backend> backend;
    if (options.headless) backend = std::make_unique<engine::OffscreenBackend>();
    else backend = std::make_unique<engine::SdlBackend>();
    engine::BackendConfig config;
    config.keepDesignAspect = true;
    app.initGLContextAttrs();
    if (!backend->open(config)) return 1;
    engine::Director* director = engine::Director::getInstance();
    director->setFrameDrawer(backend.get());
    int code = 0;
    {
        // The session owns the clock of the replay and plays its touches at their frames.
        GameSession session(replay.player, replay.startSeconds, replay.frameSeconds);
        if (!app.applicationDidFinishLaunching()) {
            code = 1;
        } else if (!app.getStartProblem().empty()) {
            reportStartProblem(app.getStartProblem());
            code = 1;
        } else {
            session.start();
            session.play(replay);
            const auto interval = std::chrono::duration<double>(replay.frameSeconds);
            while (session.frame() < replay.frames && backend->pollEvents()) {
                auto started = std::chrono::steady_clock::now();
                session.step();
                if (backend->isRealTime()) std::this_thread::sleep_until(started + interval);
            }
            desktop::RunSummary summary;
            desktop::Autopilot::fillGameFigures(summary);
            summary.frames = session.frame();
            summary.gameLost = GameSession::isLost();
            summary.peakResidentKb = desktop::peakResidentKilobytes();
            std::printf("%s", desktop::Autopilot::summaryText(summary).c_str());
        }
        director->end();
        director->mainLoop(0.0f);
    }
    director->setFrameDrawer(nullptr);
    backend->close();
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
    if (!options.headless && !engine::SdlBackend::hasDisplay()) {
        std::fprintf(stderr, kHeadlessHint, argv[0]);
        return 2;
    }
    // A replay is read before anything starts: a file that is missing or no replay is refused
    // before a server or a player folder is touched.
    Replay replay;
    if (!options.replayFile.empty() && !loadReplayFile(options.replayFile, replay)) {
        std::fprintf(stderr, "stackfall: %s is missing or not a replay this game can play\n",
                     options.replayFile.c_str());
        return 1;
    }
    // A replay plays in a scratch folder of its own unless a folder is named: the player's own
    // data is neither what it starts from nor where it leaves its coins.
    ScratchPlayerFolder scratch;
    std::string writableDir = options.writableDir;
    if (!options.replayFile.empty() && writableDir.empty()) {
        writableDir = scratch.make();
        if (writableDir.empty()) {
            std::fprintf(stderr, "stackfall: cannot make a scratch player folder for the replay\n");
            return 1;
        }
    }
    if (!writableDir.empty()) {
        if (!makeFolder(writableDir)) {
            std::fprintf(stderr, "stackfall: cannot make the folder %s\n", writableDir.c_str());
            return 1;
        }
        setenv(engine::FileUtils::kWritableDirEnv, writableDir.c_str(), 1);
        engine::FileUtils::getInstance().resetWritablePath();
    }

    // The message table is chosen at start-up from the device language, which this sets.
    if (!options.language.empty())
        engine::Application::setLanguageOverride(engine::Application::languageFromLocale(options.language));

    // One game per player folder. A second one starts no server of its own and plays nothing:
    // headless it ends here; a window shows the same words until it is closed.
    const std::string busy = playerFolderProblem();
    if (!busy.empty()) {
        reportStartProblem(busy);
        if (options.headless || !options.replayFile.empty()) return 1;
    }

    desktop::LocalServer server;
    DesktopJavaHostSettings hostSettings;
    if (busy.empty()) hostSettings.serverAddress = serverAddress(options, server);
    useGameServer(hostSettings.serverAddress);
    DesktopJavaHost host(hostSettings);
    host.install();

    AppDelegate app;
    int code = 0;
    if (options.monkeySeconds > 0 || !options.monkeyEventsFile.empty()) {
        desktop::MonkeyPlan plan;
        plan.seed = options.seed ? static_cast<uint64_t>(*options.seed) : 1;
        plan.seconds = options.monkeySeconds;
        plan.eventsFile = options.monkeyEventsFile;
        plan.player = options.monkeyPlayer;
        plan.failureFile = options.monkeyFailureFile;
        plan.serverUrl = hostSettings.serverAddress;
        code = desktop::runMonkey(plan, app, host);
        reportStartProblem(app.getStartProblem());
    } else if (!options.replayFile.empty()) {
        code = runReplay(options, replay, app);
    } else {
        FrameHooks hooks;
        hooks.clock = frameClockFor(options);
        std::optional<desktop::GameRecorder> recorder;
        if (!options.recordFile.empty()) {
            recorder.emplace(options.recordFile, kFrameSeconds);
            hooks.recorder = &*recorder;
        }
        code = options.headless ? runHeadless(options, app, hooks) : runWindow(options, app, argv[0], hooks);
        if (recorder) recorder->finish();
    }
    // The sounds go before the audio player they unload from, which lives to the very end.
    SimpleAudio::destroyInstance();
    engine::setClock(nullptr);
    return code;
}
