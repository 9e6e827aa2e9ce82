// The playing scene's costs: one frame of a running game (update, actions, redraw of every
// cell, the draw list) without and with rasterisation at 540 x 960, a whole bot game headless,
// a recorded game played again without drawing (what checking a score from its replay costs),
// and a counting score label changing its number.
#include "autoplay/GameBot.h"
#include "autoplay/GameRecording.h"
#include "autoplay/GameSession.h"
#include "autoplay/GameStateHash.h"
#include "autoplay/Replay.h"
#include "autoplay/ReplayCheck.h"
#include "autoplay/ReplayRecorder.h"
#include "manager/DataManager.h"
#include "manager/GameDataManager.h"
#include "manager/ScoreManager.h"
#include "manager/SkillManager.h"
#include "manager/UserDataManager.h"
#include "scene/GameConfigureReaderHost.h"
#include "scene/MyLabel.h"
#include "table/ExcelParser.h"
#include "table/PlatformFuncImpl.h"
#include "tavosns/ConfigureReader.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/null/NullBackend.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/render/DefaultFont.h"
#include "engine/storage/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr double START_SECONDS = 1'700'000'000.0;

// The engine and the game's data, once per process (again after the score checker, which
// leaves a clean game state behind): resources, tables, a player store in a fresh folder, the
// null audio backend.
void prepareWorld(bool again = false) {
    static bool ready = false;
    if (ready && !again) return;
    if (!ready) {
        char folder[] = "/tmp/scenebench-XXXXXX";
        if (::mkdtemp(folder) != nullptr) ::setenv(engine::FileUtils::kWritableDirEnv, folder, 1);
    }
    ready = true;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.resetWritablePath();
    files.setDefaultResourceRootPath(GAME_BENCH_RESOURCES_DIR);
    files.setSearchPaths({"res", "data", "brick", "pic"});
    engine::KeyValueStore::getInstance().reopen();
    CT::ExcelParser::SetPath("data/");
    GameDataManager::getInstance()->loadLocalLanguage("en");
    CT::PlatformFuncImpl::install();
    GameDataManager::getInstance()->parseConfigData();
    engine::AudioEngine::getInstance().useNullBackend();
    GameConfigureReaderHost::install();
}

// A game on stage past its opening fade, drawn through the backend.
std::unique_ptr<GameSession> freshGame(engine::Backend& backend) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::AutoreleasePool::getInstance().clear();
    director->runWithScene(engine::Scene::create());
    auto session = std::make_unique<GameSession>(ReplayPlayerSetup(), START_SECONDS, 1.0f / 60.0f);
    session->start();
    director->setFrameDrawer(&backend);
    for (int i = 0; i < 40; ++i) session->step();
    return session;
}

void runningGameFrames(benchmark::State& state, engine::Backend& backend) {
    std::unique_ptr<GameSession> session = freshGame(backend);
    for (auto _ : state) {
        if (GameSession::isLost()) {
            state.PauseTiming();
            session.reset();
            session = freshGame(backend);
            state.ResumeTiming();
        }
        session->step();
    }
    // What the last frame drew, to show the frames measured were of a game in play.
    state.counters["triangles"] = static_cast<double>(backend.renderer().triangleCount());
    state.counters["sunk_points"] = DataManager::getGameScenInstance()->getFallDis();
    engine::Director::getInstance()->setFrameDrawer(nullptr);
}

void BM_RunningGameFrame(benchmark::State& state) {
    prepareWorld();
    engine::NullBackend backend;
    backend.open(engine::BackendConfig());
    runningGameFrames(state, backend);
}
BENCHMARK(BM_RunningGameFrame)->Unit(benchmark::kMicrosecond);

// The same frames with the game recorded as every game is (touches, steps, seed reads, a
// checkpoint every 300 frames): what the recording adds to a frame.
void BM_RunningGameFrameRecorded(benchmark::State& state) {
    prepareWorld();
    engine::NullBackend backend;
    backend.open(engine::BackendConfig());
    GameRecording recording;
    runningGameFrames(state, backend);
}
BENCHMARK(BM_RunningGameFrameRecorded)->Unit(benchmark::kMicrosecond);

void BM_RunningGameFrameOffscreen540x960(benchmark::State& state) {
    prepareWorld();
    engine::OffscreenBackend backend;
    engine::BackendConfig config;
    config.width = 540;
    config.height = 960;
    backend.open(config);
    runningGameFrames(state, backend);
}
BENCHMARK(BM_RunningGameFrameOffscreen540x960)->Unit(benchmark::kMillisecond);

void BM_BotGameHeadless(benchmark::State& state) {
    prepareWorld();
    engine::NullBackend backend;
    backend.open(engine::BackendConfig());
    long frames = 0;
    for (auto _ : state) {
        std::unique_ptr<GameSession> session = freshGame(backend);
        GameBot bot;
        session->setBot(&bot);
        frames += session->runUntilLost(60L * 60 * 60);
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    engine::Director::getInstance()->setFrameDrawer(nullptr);
}
BENCHMARK(BM_BotGameHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

// The recorded game of the replay tests, from game start to its loss, on the null backend with
// no frame drawer: the frames a second one core re-simulates. Each run must end on the stored
// hash and score, or the figure is of another game.
void BM_ReplayGameHeadless(benchmark::State& state) {
    prepareWorld();
    Replay replay;
    if (!loadReplayFile(GAME_BENCH_STORED_REPLAY, replay)) {
        state.SkipWithError("the recorded game could not be read");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        director->reset();
        engine::AutoreleasePool::getInstance().clear();
        director->runWithScene(engine::Scene::create());
        GameSession session(replay.player, replay.startSeconds, replay.frameSeconds);
        state.ResumeTiming();
        session.start();
        session.play(replay);
        frames += session.runUntilLost(replay.frames + 1);
        state.PauseTiming();
        const bool sameGame = GameSession::isLost() && hashGameState(*DataManager::getGameScenInstance()) == GAME_BENCH_STORED_REPLAY_HASH &&
                              ScoreManager::getInstance()->getScore() == GAME_BENCH_STORED_REPLAY_SCORE;
        state.ResumeTiming();
        if (!sameGame) {
            state.SkipWithError("the recorded game did not end on its stored hash and score");
            break;
        }
    }
    state.counters["frames"] = static_cast<double>(replay.frames);
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayGameHeadless)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The score checker on the recorded game of the replay tests recorded again as version 2
// (its checkpoints compared and its seed reads answered on the way): the frames a second one
// checker re-simulates, each game from a clean engine, game state and player folder.
void BM_ReplayCheckerVersionTwo(benchmark::State& state) {
    prepareWorld();
    Replay stored;
    if (!loadReplayFile(GAME_BENCH_STORED_REPLAY, stored)) {
        state.SkipWithError("the recorded game could not be read");
        return;
    }
    std::string text;
    {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        engine::AutoreleasePool::getInstance().clear();
        director->runWithScene(engine::Scene::create());
        GameSession session(stored.player, stored.startSeconds, stored.frameSeconds);
        ReplayRecorder recorder;
        session.start();
        recorder.start(stored.player, stored.startSeconds, stored.frameSeconds);
        session.play(stored);
        session.runUntilLost(stored.frames + 1);
        recorder.stop();
        text = writeReplay(recorder.replay());
    }
    long frames = 0;
    {
        ReplayChecker checker(GAME_BENCH_RESOURCES_DIR);
        for (auto _ : state) {
            const ReplayVerdict verdict = checker.check(text, ReplayClaim{1, GAME_BENCH_STORED_REPLAY_SCORE});
            if (!verdict.verified) {
                state.SkipWithError(("the recorded game was not verified: " + verdict.reason).c_str());
                break;
            }
            frames += stored.frames;
        }
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    // The checker leaves a clean game state: the next benchmark's world is made again.
    prepareWorld(true);
}
BENCHMARK(BM_ReplayCheckerVersionTwo)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CountingScoreLabelChange(benchmark::State& state) {
    prepareWorld();
    MyLabel* label = MyLabel::createWithTTF("0", engine::kDefaultFontFile, 50);
    label->retain();
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    int shown = 0;
    for (auto _ : state) {
        shown += 10;
        label->setString(std::to_string(shown));
        // What the end of every frame does; a label's first picture is handed out autoreleased.
        engine::AutoreleasePool::getInstance().clear();
    }
    label->release();
}
BENCHMARK(BM_CountingScoreLabelChange)->Unit(benchmark::kMicrosecond);

} // namespace
