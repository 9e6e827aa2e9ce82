#include "Autopilot.h"

#include "TouchInjector.h"

#include "data/Constant.h"
#include "manager/DataManager.h"
#include "manager/ScoreManager.h"
#include "manager/SceneManager.h"
#include "manager/UserDataManager.h"
#include "scene/BuySkillLayer.h"
#include "scene/BuySkillScene.h"
#include "scene/GameLayer.h"
#include "scene/ChooseLoginWayLayer.h"
#include "scene/GameScene.h"
#include "scene/InputNameLayer.h"
#include "scene/RankLayer.h"
#include "scene/RankScene.h"
#include "scene/WelcomeLayer.h"
#include "scene/WelcomeScene.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace desktop {

namespace {

// Seconds a scene is shown before the pilot takes its screenshot and presses on.
constexpr float kShotDelay = 0.4f;
constexpr float kWelcomeSeconds = 1.0f;
constexpr float kShopSeconds = 2.5f;
// Seconds the lost game's end sequence runs at least before the pilot leaves it, and at most
// while it waits for the result panel to store the best score.
constexpr float kLostSeconds = 3.0f;
constexpr float kLostSecondsAtMost = 30.0f;
// After the time to play: one shot into the first column this often (above the shots' cooldown),
// and the game seconds this may take before the pilot leaves the game anyway.
constexpr float kGiveUpShotSeconds = 0.35f;
constexpr float kGiveUpSecondsAtMost = 120.0f;

// The first node of the type in the tree below the node, depth first.
template <class T> T* findBelow(engine::Node* node) {
    if (node == nullptr) return nullptr;
    for (engine::Node* child : node->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
        if (auto* deeper = findBelow<T>(child)) return deeper;
    }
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
    if (dynamic_cast<RankScene*>(scene) != nullptr) return "rank";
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
    if (scene == "welcome" && gameDone_) {
        if (sceneSeconds_ >= kWelcomeSeconds) stepRankLogin(running);
    } else if (scene == "welcome" && !pressed_ && sceneSeconds_ >= kWelcomeSeconds) {
        WelcomeLayer* layer = findBelow<WelcomeLayer>(running);
        if (layer == nullptr || layer->getButtons().size() < 2) return;
        // The shop first, then the game.
        pressed_ = tapNode(shopVisited_ ? layer->getButtons()[1] : layer->getButtons()[0]);
    } else if (scene == "shop" && !pressed_ && sceneSeconds_ >= kShopSeconds) {
        shopVisited_ = true;
        BuySkillLayer* shop = static_cast<BuySkillScene*>(running)->getBuySkillLayer();
        engine::ui::Button* start = shop->getStartButton();
        // Without an owned skill in the middle, back to the welcome screen and its start button.
        pressed_ = (start != nullptr && start->isVisible()) ? tapNode(start) : tapNode(shop->getHomeButton());
    } else if (scene == "playing" && !gameDone_) {
        GameScene* game = GameScene::getCurrent();
        const bool lost = game != nullptr && game->getGameLayer() != nullptr && game->getGameLayer()->isGameOver();
        if (lost) {
            if (lostSeconds_ < 0) {
                lostSeconds_ = 0;
                // The game's figures as the loss left them (a replay of the game ends there).
                fillGameFigures(summary_);
                figuresTaken_ = true;
            }
            lostSeconds_ += dt;
            // The result panel stores the best score; the board shows what was stored.
            const bool stored = UserDataManager::getInstance()->getUserMaxIntegral() >= ScoreManager::getInstance()->getScore();
            if ((lostSeconds_ >= kLostSeconds && stored) || lostSeconds_ >= kLostSecondsAtMost) {
                summary_.gameLost = true;
                leaveGame("game-over");
            }
            return;
        }
        played_ += dt;
        // Past the time to play the pilot gives up as a player would: it shoots into the columns
        // in turn without aiming, so the grid soon reaches the dead line and the game ends as a
        // game does, its score kept.
        if (played_ < playSeconds_) {
            if (playStep_) playStep_(dt);
        } else if (played_ >= playSeconds_ + kGiveUpSecondsAtMost) {
            leaveGame("end");
        } else {
            giveUpSeconds_ += dt;
            if (giveUpSeconds_ >= kGiveUpShotSeconds) {
                giveUpSeconds_ = 0;
                const int column = giveUpShots_++ % Constant::INIT_COL;
                tapAt(engine::Vec2(Constant::EDGE_WIDTH + Constant::BRICKWIDTH / 2 +
                                       static_cast<float>(column) * (Constant::BRICKWIDTH + Constant::GAP_WIDTH),
                                   300.0f));
            }
        }
    } else if (scene == "rank") {
        stepRankBoard(running);
    }
}

void Autopilot::leaveGame(const char* shot) {
    saveShot(shot);
    if (!figuresTaken_) fillGameFigures(summary_);
    figuresTaken_ = true;
    gameDone_ = true;
    SceneManager::getInstance()->toWelcomeScene();
}

void Autopilot::stepRankLogin(engine::Scene* running) {
    WelcomeLayer* welcome = findBelow<WelcomeLayer>(running);
    if (welcome == nullptr) return;
    if (loginStep_ == 0) {
        // The rank button: a player with a name goes straight to the board; one without is
        // asked how to log in.
        if (welcome->getButtons().size() >= 3 && tapNode(welcome->getButtons()[2])) loginStep_ = 1;
        return;
    }
    if (loginStep_ == 1) {
        auto* choice = findBelow<ChooseLoginWayLayer>(running);
        if (choice == nullptr || choice->getNumberOfRunningActions() > 0) return;
        if (tapNode(engine::ui::findWidget<engine::ui::Button>(choice, "guestBtn"))) loginStep_ = 2;
        return;
    }
    if (loginStep_ == 2) {
        auto* name = findBelow<InputNameLayer>(running);
        if (name == nullptr || name->getNumberOfRunningActions() > 0) return;
        if (auto* field = engine::ui::findWidget<engine::ui::TextField>(name, "nameTextField")) field->setString(GUEST_NAME);
        saveShot("guest-name");
        if (tapNode(engine::ui::findWidget<engine::ui::Button>(name, "loginBtn"))) loginStep_ = 3;
    }
}

void Autopilot::stepRankBoard(engine::Scene* running) {
    RankLayer* board = static_cast<RankScene*>(running)->getRankLayer();
    if (board == nullptr) return;
    const auto now = std::chrono::steady_clock::now();
    if (rankShownAt_ == std::chrono::steady_clock::time_point()) rankShownAt_ = now;
    // The loading panel goes when the list has been answered (an empty board too).
    const bool answered = board->getChildByTag(RankLayer::LOADING_PANEL_TAG) == nullptr;
    const bool failed = board->getChildByTag(RankLayer::FAILED_PANEL_TAG) != nullptr;
    const bool waitedLong = std::chrono::duration<double>(now - rankShownAt_).count() > RANK_WAIT_SECONDS;
    // The rows fade in one after another; the first few are in once the board has shown for a while.
    if (!answered) answeredAt_ = sceneSeconds_;
    if (!((answered && sceneSeconds_ - answeredAt_ >= 3.0f) || failed || waitedLong)) return;
    summary_.rankRows = board->getRowCount();
    if (engine::ui::Widget* own = board->getMyselfItem()) {
        if (auto* text = engine::ui::findWidget<engine::ui::Text>(own, "Text_name")) summary_.ownName = text->getString();
        if (auto* rank = engine::ui::findWidget<engine::ui::Text>(own, "rank_num")) summary_.ownRank = std::atoi(rank->getString().c_str());
    }
    saveShot("rank");
    finished_ = true;
}

void Autopilot::fillGameFigures(RunSummary& summary) {
    summary.score = ScoreManager::getInstance()->getScore();
    summary.level = DataManager::getGameScenInstance()->getCurrLevel();
    summary.coins = UserDataManager::getInstance()->getUserCoin();
}

const RunSummary& Autopilot::finish() {
    finished_ = true;
    if (!figuresTaken_) fillGameFigures(summary_);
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
         << "rank board rows: " << summary.rankRows << "\n"
         << "own row: " << summary.ownName << " rank " << summary.ownRank << "\n"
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
