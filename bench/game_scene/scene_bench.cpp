// The playing scene's costs: one frame of a running game (update, actions, redraw of every
// cell, the draw list) without and with rasterisation at 540 x 960, a whole bot game headless,
// and a counting score label changing its number.
#include "autoplay/GameBot.h"
#include "autoplay/GameSession.h"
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

// The engine and the game's data, once per process: resources, tables, a player store in a
// fresh folder, the null audio backend.
void prepareWorld() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    char folder[] = "/tmp/scenebench-XXXXXX";
    if (::mkdtemp(folder) != nullptr) ::setenv(engine::FileUtils::kWritableDirEnv, folder, 1);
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
