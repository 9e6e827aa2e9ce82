#include "Autopilot.h"

#include "TouchInjector.h"

#include "manager/DataManager.h"
#include "manager/ScoreManager.h"
#include "manager/SceneManager.h"
#include "manager/UserDataManager.h"
#include "scene/BuySkillLayer.h"
#include "scene/BuySkillScene.h"
#include "scene/GameLayer.h"
#include "scene/GameScene.h"
#include "scene/WelcomeLayer.h"
#include "scene/WelcomeScene.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"
#include "engine/ui/Button.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace desktop {

namespace {

// Seconds a scene is shown before the pilot takes its screenshot and presses on.
constexpr float kShotDelay = 0.4f;
constexpr float kWelcomeSeconds = 1.0f;
constexpr float kShopSeconds = 2.5f;
// Seconds the lost game's end sequence runs before the run ends.
constexpr float kLostSeconds = 3.0f;

WelcomeLayer* welcomeLayerOf(engine::Scene* scene) {
    for (engine::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<WelcomeLayer*>(child)) return layer;
    return nullptr;
}

} // namespace

long peakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

Autopilot::Autopilot(engine::OffscreenBackend& backend, std::string shotsDir, double playSeconds,
                     std::function<void(float dt)> playStep)
    : backend_(backend), shotsDir_(std::move(shotsDir)), playSeconds_(playSeconds), playStep_(std::move(playStep)) {}

std::string Autopilot::settledSceneName() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || dynamic_cast<engine::TransitionScene*>(scene) != nullptr) return {};
    if (dynamic_cast<WelcomeScene*>(scene) != nullptr) return "welcome";
    if (dynamic_cast<BuySkillScene*>(scene) != nullptr) return "shop";
    if (dynamic_cast<GameScene*>(scene) != nullptr) return "playing";
    if (SceneManager::getInstance()->getSceneType() == SceneManager::SCENE_NONE) return "launch";
    return "other";
}

void Autopilot::saveShot(const std::string& name) {
    if (shotsDir_.empty()) return;
    char file[64];
    std::snprintf(file, sizeof file, "%02zu-%s.png", summary_.shots.size() + 1, name.c_str());
    const std::string path = shotsDir_ + "/" + file;
    if (backend_.saveFrame(path)) summary_.shots.push_back(file);
    else engine::log("stackfall: cannot save the screenshot %s", path.c_str());
}

void Autopilot::beforeFrame(float dt) {
    if (finished_) return;
    ++summary_.frames;
    const std::string scene = settledSceneName();
    if (scene != lastScene_) {
        lastScene_ = scene;
        sceneSeconds_ = 0;
        shotTaken_ = false;
        pressed_ = false;
    }
    if (scene.empty()) return; // a fade is running
    sceneSeconds_ += dt;
    // The frame drawn last is the one the player sees now.
    if (!shotTaken_ && sceneSeconds_ >= kShotDelay) {
        saveShot(scene);
        shotTaken_ = true;
    }
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (scene == "welcome" && !pressed_ && sceneSeconds_ >= kWelcomeSeconds) {
        WelcomeLayer* layer = welcomeLayerOf(running);
        if (layer == nullptr || layer->getButtons().size() < 2) return;
        // The shop first, then the game.
        pressed_ = tapNode(shopVisited_ ? layer->getButtons()[1] : layer->getButtons()[0]);
    } else if (scene == "shop" && !pressed_ && sceneSeconds_ >= kShopSeconds) {
        shopVisited_ = true;
        BuySkillLayer* shop = static_cast<BuySkillScene*>(running)->getBuySkillLayer();
        engine::ui::Button* start = shop->getStartButton();
        // Without an owned skill in the middle, back to the welcome screen and its start button.
        pressed_ = (start != nullptr && start->isVisible()) ? tapNode(start) : tapNode(shop->getHomeButton());
    } else if (scene == "playing") {
        GameScene* game = GameScene::getCurrent();
        const bool lost = game != nullptr && game->getGameLayer() != nullptr && game->getGameLayer()->isGameOver();
        if (lost) {
            if (lostSeconds_ < 0) lostSeconds_ = 0;
            lostSeconds_ += dt;
            if (lostSeconds_ >= kLostSeconds) {
                summary_.gameLost = true;
                saveShot("game-over");
                finished_ = true;
            }
            return;
        }
        if (playStep_) playStep_(dt);
        played_ += dt;
        if (played_ >= playSeconds_) {
            saveShot("end");
            finished_ = true;
        }
    }
}

void Autopilot::fillGameFigures(RunSummary& summary) {
    summary.score = ScoreManager::getInstance()->getScore();
    summary.level = DataManager::getGameScenInstance()->getCurrLevel();
    summary.coins = UserDataManager::getInstance()->getUserCoin();
}

const RunSummary& Autopilot::finish() {
    finished_ = true;
    fillGameFigures(summary_);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
    summary_.framesPerSecond = wall > 0 ? static_cast<double>(summary_.frames) / wall : 0;
    summary_.peakResidentKb = peakResidentKilobytes();
    if (!shotsDir_.empty()) {
        std::ofstream out(shotsDir_ + "/summary.txt");
        out << summaryText(summary_);
    }
    return summary_;
}

std::string Autopilot::summaryText(const RunSummary& summary) {
    std::ostringstream text;
    text << "score: " << summary.score << "\n"
         << "level: " << summary.level << "\n"
         << "coins: " << summary.coins << "\n"
         << "game lost: " << (summary.gameLost ? "yes" : "no") << "\n"
         << "frames: " << summary.frames << "\n";
    char fps[32];
    std::snprintf(fps, sizeof fps, "%.1f", summary.framesPerSecond);
    text << "frames per second: " << fps << "\n"
         << "peak resident memory: " << summary.peakResidentKb / 1024 << " MB\n"
         << "screenshots:";
    for (const std::string& shot : summary.shots) text << " " << shot;
    text << "\n";
    return text.str();
}

} // namespace desktop
