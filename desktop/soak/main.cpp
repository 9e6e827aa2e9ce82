// stackfall-soak: the bot plays many games in one process, with restarts, continues, the skill
// shop and the world rank board, against the local game server on loopback, and checks that
// the run holds up: no game that never ends, and resident memory flat from the end of game 10
// to the end of the last game. Everything lives in a temporary folder that goes with the run.
// Exit code 0 when all of it held, 1 when not, 2 for a wrong command line.

#include "LocalServer.h"
#include "ResidentMemory.h"
#include "SoakOptions.h"
#include "SoakPilot.h"

#include "AppDelegate.h"
#include "autoplay/FrameClock.h"
#include "autoplay/GameBot.h"
#include "autoplay/GameSession.h"
#include "host/DesktopJavaHost.h"
#include "manager/SimpleAudio.h"
#include "support/TempDir.h"
#include "tavosns/SNSSettings.h"

#include "engine/base/FileUtils.h"
#include "engine/platform/Runner.h"
#include "engine/render/TextureCache.h"
#include "engine/platform/offscreen/OffscreenBackend.h"

#include <algorithm>
#include <chrono>
#include <malloc.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// The game whose end is the memory baseline: the caches (pictures, glyphs, sounds, layouts)
// have filled by then.
constexpr int kBaselineGame = 10;

struct MemoryMarks {
    long baselineKb = 0;
    long lastKb = 0;
    int lastGame = 0;
    // The texture cache (pictures, label text, user pictures) at the same two points.
    size_t baselineTextures = 0;
    size_t lastTextures = 0;
};

// The peak is VmHWM, which the kernel brings up to date lazily: never less than a resident
// figure read before it.
void printSummary(const desktop::SoakCounts& counts, const MemoryMarks& memory, double seconds) {
    std::printf("games played: %d\n"
                "restarts: %d\n"
                "continues offered: %d\n"
                "continues taken: %d\n"
                "coin adverts watched: %d\n"
                "shop visits: %d (skills bought %d, chosen %d)\n"
                "rank board visits: %d\n"
                "frames: %ld\n"
                "resident after game %d: %ld kB\n"
                "resident after game %d: %ld kB\n"
                "growth: %ld kB\n"
                "textures cached after game %d: %zu, after game %d: %zu\n"
                "peak resident: %ld kB\n"
                "wall time: %.1f s\n",
                counts.gamesPlayed, counts.restarts, counts.continuesOffered, counts.continuesTaken,
                counts.advertRewards, counts.shopVisits, counts.skillsBought, counts.skillsChosen, counts.rankVisits,
                counts.frames, kBaselineGame, memory.baselineKb, memory.lastGame, memory.lastKb,
                memory.lastKb - memory.baselineKb, kBaselineGame, memory.baselineTextures, memory.lastGame,
                memory.lastTextures, std::max(desktop::peakResidentKilobytes(), memory.lastKb), seconds);
}

int runSoak(const desktop::SoakOptions& options, const std::string& serverProgram) {
    testsupport::TempDir folder("stackfall-soak-");
    setenv(engine::FileUtils::kWritableDirEnv, folder.path().c_str(), 1);
    engine::FileUtils::getInstance().resetWritablePath();

    desktop::LocalServer server;
    if (!server.start(serverProgram, folder.path())) {
        std::fprintf(stderr, "stackfall-soak: the game server %s did not start\n", serverProgram.c_str());
        return 1;
    }
    CSNSSettings::getInstance().setMainUrl(server.baseUrl());
    CSNSSettings::getInstance().setAlternativeUrl(server.baseUrl());
    DesktopJavaHostSettings hostSettings;
    hostSettings.serverAddress = server.baseUrl();
    hostSettings.advertSeconds = 1;
    DesktopJavaHost host(hostSettings);
    host.install();

    AppDelegate app;
    engine::OffscreenBackend backend;
    backend.setPictureInterval(options.pictureEvery);
    // The bot touches the screen through a game session; the run's frame clock replaces the
    // session's and moves once per frame.
    const double startSeconds = static_cast<double>(options.plan.seed);
    GameSession touches(ReplayPlayerSetup{}, startSeconds, kFrameSeconds);
    auto clock = std::make_shared<FrameClock>(startSeconds, kFrameSeconds);
    engine::setClock(clock);
    GameBot bot;
    MemoryMarks memory;
    desktop::SoakPilot pilot(
        options.plan, [&](float) { bot.act(touches); }, [&host] { return host.isAdvertShowing(); },
        [&memory](int game) {
            memory.lastGame = game;
            memory.lastKb = desktop::residentKilobytes();
            memory.lastTextures = engine::TextureCache::getInstance().textureCount();
            if (game == kBaselineGame) {
                memory.baselineKb = memory.lastKb;
                memory.baselineTextures = memory.lastTextures;
            }
            if (game % kBaselineGame == 0)
                std::printf("soak: game %d, resident %ld kB, main heap in use %zu kB, textures %zu\n", game,
                            memory.lastKb, mallinfo2().uordblks / 1024, memory.lastTextures);
        });

    engine::RunOptions run;
    run.fixedStep = true;
    run.fixedDelta = kFrameSeconds;
    // Only a guard: the pilot itself fails a game that does not end long before this.
    const double gameSecondsAtMost = options.plan.playSeconds + desktop::GiveUpPlay::GIVE_UP_SECONDS_AT_MOST +
                                     2 * desktop::SoakPilot::SCREEN_SECONDS_AT_MOST;
    run.maxFrames = static_cast<long>(options.plan.games * gameSecondsAtMost / kFrameSeconds);
    // After a failure one more frame is drawn whole, for the picture of what held the pilot.
    bool failureDrawn = false;
    run.beforeFrame = [&] {
        if (pilot.failure() && !options.failureShot.empty()) {
            if (failureDrawn) {
                backend.saveFrame(options.failureShot);
                backend.requestQuit();
                return;
            }
            backend.setPictureInterval(1);
            failureDrawn = true;
            return;
        }
        pilot.beforeFrame(kFrameSeconds);
        clock->advanceFrame();
        if (pilot.isFinished() && !(pilot.failure() && !options.failureShot.empty())) backend.requestQuit();
    };
    const auto started = std::chrono::steady_clock::now();
    const int code = engine::runApplication(backend, engine::BackendConfig(), &app, run);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    SimpleAudio::destroyInstance();
    engine::setClock(nullptr);

    const desktop::SoakCounts& counts = pilot.counts();
    printSummary(counts, memory, seconds);
    bool passed = code == 0;
    if (code != 0) std::printf("FAILED: the game could not run (exit code %d)\n", code);
    if (pilot.failure()) {
        std::printf("FAILED: %s\n", pilot.failure()->c_str());
        passed = false;
    } else if (counts.gamesPlayed < options.plan.games) {
        std::printf("FAILED: %d of %d games played before the frame guard\n", counts.gamesPlayed, options.plan.games);
        passed = false;
    }
    const long growth = memory.lastKb - memory.baselineKb;
    if (options.checkRss && counts.gamesPlayed > kBaselineGame && growth > options.rssGrowthKb) {
        std::printf("FAILED: resident memory grew %ld kB from game %d to game %d (at most %ld kB)\n", growth,
                    kBaselineGame, memory.lastGame, options.rssGrowthKb);
        passed = false;
    }
    std::printf("%s\n", passed ? "soak passed" : "soak FAILED");
    return passed ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    desktop::SoakParseResult parsed = desktop::parseSoakOptions(argc, argv);
    if (!parsed.options) {
        std::fprintf(stderr, "stackfall-soak: %s\n%s", parsed.error.c_str(), desktop::soakUsageText(argv[0]).c_str());
        return 2;
    }
    const desktop::SoakOptions& options = *parsed.options;
    if (options.help) {
        std::printf("%s", desktop::soakUsageText(argv[0]).c_str());
        return 0;
    }
    const std::string program =
        options.serverProgram.empty() ? desktop::LocalServer::findProgramBesideThisGame() : options.serverProgram;
    if (program.empty()) {
        std::fprintf(stderr, "stackfall-soak: no stackfall-server found; name one with --server-program\n");
        return 1;
    }
    return runSoak(options, program);
}
