#include "autoplay/ReplayCheck.h"

#include "autoplay/GameSession.h"
#include "autoplay/GameStateHash.h"
#include "autoplay/Replay.h"
#include "autoplay/ScratchPlayerFolder.h"
#include "manager/DataManager.h"
#include "manager/GameDataManager.h"
#include "manager/GameState.h"
#include "manager/ScoreManager.h"
#include "scene/GameConfigureReaderHost.h"
#include "table/ExcelParser.h"
#include "table/PlatformFuncImpl.h"
#include "table/TablesHash.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/null/NullBackend.h"
#include "engine/storage/KeyValueStore.h"

namespace {

// The writable folder the engine had before a check, put back after it, so that a checker
// living in a process beside other games (the tests) leaves their folder alone. Set through the
// engine, never the process environment: the server's other threads read that (the database
// and HTTP clients) and nothing makes setenv safe beside them.
class WritableFolderSwap {
public:
    explicit WritableFolderSwap(const std::string& folder)
        : before_(engine::FileUtils::getInstance().chosenWritablePath()) {
        engine::FileUtils::getInstance().setWritablePath(folder);
    }
    ~WritableFolderSwap() {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        if (before_.empty()) files.resetWritablePath();
        else files.setWritablePath(before_);
    }
    WritableFolderSwap(const WritableFolderSwap&) = delete;
    WritableFolderSwap& operator=(const WritableFolderSwap&) = delete;

private:
    std::string before_;
};

void useResources(const std::string& assetsFolder) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setDefaultResourceRootPath(assetsFolder.empty() || assetsFolder.back() == '/' ? assetsFolder
                                                                                        : assetsFolder + "/");
    files.setSearchPaths({"res", "data", "brick", "pic"});
    files.purgeCachedEntries();
    CT::ExcelParser::SetPath("data/");
}

// The tables as start-up loads them, in English (the checker shows no text).
void loadTables() {
    GameDataManager::getInstance()->loadLocalLanguage("en");
    CT::PlatformFuncImpl::install();
    GameDataManager::getInstance()->parseConfigData();
}

ReplayVerdict refused(const char* reason, long partedFrame = -1) {
    ReplayVerdict verdict;
    verdict.reason = reason;
    verdict.partedFrame = partedFrame;
    return verdict;
}

} // namespace

struct ReplayChecker::World {
    std::string assetsFolder;
    std::string tablesHash;
    ScratchPlayerFolder folder;
    engine::NullBackend backend;
};

ReplayChecker::ReplayChecker(const std::string& assetsFolder) : world_(std::make_unique<World>()) {
    world_->assetsFolder = assetsFolder;
    if (world_->folder.make("stackfall-check-").empty()) engine::log("replay check: no scratch player folder could be made");
    world_->backend.open(engine::BackendConfig());
    useResources(assetsFolder);
    CT::PlatformFuncImpl::install();
    world_->tablesHash = CT::playTablesHash();
    if (world_->tablesHash.empty()) engine::log("replay check: the tables under %s cannot be read", assetsFolder.c_str());
}

ReplayChecker::~ReplayChecker() {
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance().clear();
    GameState::get().reset();
    world_->backend.close();
}

std::string ReplayChecker::tablesHash() const { return world_->tablesHash; }

ReplayVerdict ReplayChecker::check(const std::string& replayText, const ReplayClaim& claim,
                                   const ReplayCheckLimits& limits) {
    Replay replay;
    std::string error;
    if (!parseReplay(replayText, replay, &error)) {
        ReplayVerdict verdict = refused("unreadable");
        verdict.detail = error;
        return verdict;
    }
    if (replay.frames > limits.maxFrames) return refused("too long", limits.maxFrames);
    // The game uploads its best score to one board only: a game claimed for another is not it.
    if (claim.level != kScoreBoard) return refused("level differs");
    if (world_->tablesHash.empty() || world_->folder.path().empty()) return refused("unknown tables");
    if (replay.version >= 2) {
        if (replay.tablesHash != world_->tablesHash) return refused("unknown tables");
        const long impossible = firstImpossibleSeedRead(replay);
        if (impossible >= 0) return refused("clock differs", impossible);
    }

    // A clean engine, game state and player folder for every game.
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::AutoreleasePool::getInstance().clear();
    GameState::get().reset();
    engine::KeyValueStore::getInstance().close();
    world_->folder.empty();
    WritableFolderSwap writable(world_->folder.path());
    engine::KeyValueStore::getInstance().reopen();
    useResources(world_->assetsFolder);
    loadTables();
    engine::AudioEngine::getInstance().useNullBackend();
    GameConfigureReaderHost::install();
    director->setFrameDrawer(nullptr);
    director->runWithScene(engine::Scene::create());

    ReplayVerdict verdict;
    {
        GameSession session(replay.player, replay.startSeconds, replay.frameSeconds);
        session.start();
        session.play(replay);
        // A game that parted from its recording is refused at once: the rest is another game.
        // A loss does not end it: the recording goes on through the continue offer.
        while (session.frame() < replay.frames && session.partedFrame() < 0) session.step();
        DataManager* grid = DataManager::getGameScenInstance();
        verdict.score = ScoreManager::getInstance()->getScore();
        verdict.level = grid->getCurrLevel();
        const ReplayFinal& final = replay.final;
        if (session.partedFrame() >= 0) {
            verdict.reason = "state differs";
            verdict.partedFrame = session.partedFrame();
        } else if (verdict.score != claim.score) {
            verdict.reason = "score differs";
            verdict.partedFrame = session.frame();
        } else if (final.present &&
                   (final.score != verdict.score || final.level != verdict.level ||
                    final.coins != ScoreManager::getInstance()->getCoin() || final.stateHash != hashGameState(*grid))) {
            verdict.reason = "state differs";
            verdict.partedFrame = session.frame();
        }
    }
    director->reset();
    engine::AutoreleasePool::getInstance().clear();
    GameState::get().reset();
    engine::KeyValueStore::getInstance().close();
    verdict.verified = verdict.reason.empty();
    return verdict;
}
