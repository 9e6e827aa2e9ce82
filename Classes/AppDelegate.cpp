#include "AppDelegate.h"

#include "autoplay/GameRecording.h"
#include "manager/DataManager.h"
#include "manager/GameDataManager.h"
#include "manager/SceneManager.h"
#include "platform/GameSNSClientHost.h"
#include "scene/GameConfigureReaderHost.h"
#include "scene/ErrorScene.h"
#include "scene/HostEvents.h"
#include "scene/StartCheck.h"
#include "scene/TavoLounch.h"
#include "tavosns/SNSManager.h"
#include "table/ExcelParser.h"
#include "table/PlatformFuncImpl.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutLoader.h"

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    setGLContextAttrs(attrs);
}

AppDelegate::AppDelegate(HostAnswers answers)
    : snsClientHost(std::make_unique<GameSNSClientHost>(answers == HostAnswers::JavaHostOnly
                                                            ? GameSNSClientHost::Fallback::JavaOnly
                                                            : GameSNSClientHost::Fallback::BuiltIn)) {}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, engine::ResolutionPolicy::EXACT_FIT);
    director->setDisplayStats(false);
    director->setAnimationInterval(FRAME_INTERVAL);

    engine::FileUtils& files = engine::FileUtils::getInstance();
    for (const char* folder : {"res", "data", "brick", "pic"}) files.addSearchPath(folder);

    DataManager::seedRandomFromClock(SeedRead::LAUNCH);
    // The tables are read through the platform object from the folder, and the message
    // table's file depends on the language: this order matters.
    CT::ExcelParser::SetPath("data/");
    GameDataManager::getInstance()->loadLocalLanguage(getCurrentLanguage());
    CT::PlatformFuncImpl::install();
    GameDataManager::getInstance()->parseConfigData();
    // The layouts' texts are messages of the table too, in the same language.
    engine::ui::LayoutLoader::setTextLookup(
        [](const std::string& key, const std::string& written) { return GameDataManager::message(key, written); });

    GameConfigureReaderHost::install();
    SceneManager::getInstance();
    if (recording_ == nullptr) recording_ = std::make_unique<GameRecording>();
    keepFinishedGamesAsProofs();

    // A game that cannot play says why on the screen it would have started with.
    startProblem_ = startProblem();
    if (!startProblem_.empty()) {
        engine::Scene* error = ErrorScene::createScene(startProblem_);
        if (error == nullptr) return false;
        director->runWithScene(error);
        return true;
    }

    engine::Scene* launch = TavoLounch::createScene();
    if (launch == nullptr) {
        engine::log("AppDelegate: the launch screen could not be made");
        return false;
    }
    director->runWithScene(launch);
    return true;
}

void AppDelegate::keepFinishedGamesAsProofs() {
    GameRecording::setFinishedGameHandler([](const FinishedGame& game) {
        // Only a lost game's score becomes a best (the result screen stores it): a game left
        // before its end proves nothing the game server will be told.
        if (!game.lost) return;
        CSNSManager::GetInstance()->KeepScoreProof(game.level, game.score, game.replayText);
    });
}

void AppDelegate::applicationDidEnterBackground() {
    // The game's side first (a game being played pauses; a recording hears it), then the
    // host's: no frames and no music while the player is away.
    deliverHostEvent(HostEvent::BACKGROUND);
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    deliverHostEvent(HostEvent::FOREGROUND);
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance().resumeBackgroundMusic();
}
