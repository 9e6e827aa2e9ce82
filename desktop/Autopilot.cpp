#include "Autopilot.h"

#include "GiveUpPlay.h"
#include "SceneSearch.h"
#include "ShotTiming.h"
#include "TouchInjector.h"

#include "manager/DataManager.h"
#include "manager/ScoreManager.h"
#include "manager/SceneManager.h"
#include "manager/UserDataManager.h"
#include "scene/BuySkillLayer.h"
#include "scene/BuySkillScene.h"
#include "scene/GameLayer.h"
#include "scene/GameScene.h"
#include "scene/RankLayer.h"
#include "scene/RankScene.h"
#include "scene/ScreenSettled.h"
#include "scene/WelcomeLayer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {
// How often the pilot asks the board again while its own score is pending.
constexpr int kPendingAsks = 10;
} // namespace

namespace desktop {

namespace {

// Seconds the welcome screen and the shop are shown before the pilot presses on.
constexpr float kWelcomeSeconds = 1.0f;
constexpr float kShopSeconds = 2.5f;

} // namespace

Autopilot::Autopilot(engine::OffscreenBackend& backend, std::string shotsDir, double playSeconds,
                     std::function<void(float dt)> playStep)
    : backend_(backend), shotsDir_(std::move(shotsDir)), playStep_(std::move(playStep)), play_(playSeconds) {}

void Autopilot::saveShot(const std::string& name) {
    if (shotsDir_.empty()) return;
    char file[64];
    // Numbers follow the shots saved so far: after two, "rank" becomes 03-rank.png. A failed save
    // leaves its number to the next shot.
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
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!shotTaken_ && sceneShotDue(sceneSeconds_, screenSettled(running))) {
        saveShot(scene);
        shotTaken_ = true;
    }
    if (scene == "welcome" && gameDone_) {
        if (sceneSeconds_ >= kWelcomeSeconds && rankVisit_.stepLogin(running)) saveShot("guest-name");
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
        summary_.playingReached = true;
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
            // The shot waits for the result panel to finish counting and popping in.
            if (gameOverShotDue(lostSeconds_, stored, screenSettled(running))) {
                summary_.gameLost = true;
                leaveGame("game-over");
            }
            return;
        }
        if (!play_.step(dt, playStep_)) leaveGame("end");
    } else if (scene == "rank") {
        stepRankBoard(running);
    }
}

// The shot and the figures are taken before the scene change is asked for. gameDone_ then stops
// further play steps and turns the next welcome screen towards the login.
void Autopilot::leaveGame(const char* shot) {
    saveShot(shot);
    if (!figuresTaken_) fillGameFigures(summary_);
    figuresTaken_ = true;
    gameDone_ = true;
    SceneManager::getInstance()->toWelcomeScene();
}

void Autopilot::stepRankBoard(engine::Scene* running) {
    RankLayer* board = static_cast<RankScene*>(running)->getRankLayer();
    if (!rankVisit_.boardSettled(board, sceneSeconds_)) return;
    // A failure panel still growing, rows still fading in: the board is not what it will show.
    if (!boardShotDue(sceneSeconds_, screenSettled(running))) return;
    engine::ui::Widget* own = board->getMyselfItem();
    const bool pending = own != nullptr && own->getChildByName(RankLayer::PENDING_MARK_NAME) != nullptr;
    int ownRank = 0;
    if (own != nullptr)
        if (auto* rank = engine::ui::findWidget<engine::ui::Text>(own, "rank_num")) ownRank = std::atoi(rank->getString().c_str());
    // The best score is ranked once the server has played its game again, a moment after the
    // proof went up (and the board may have been asked before the score's upload was even
    // answered): while the own row says pending, or shows no rank after a game that scored,
    // the pilot asks the board again (as a player pulls it), a few times at most; a board that
    // failed (no server) is left as it is.
    const bool failed = board->getChildByTag(RankLayer::FAILED_PANEL_TAG) != nullptr;
    const bool unsettled = !failed && (pending || (ownRank == 0 && summary_.score > 0));
    if (unsettled && pendingAsks_ < kPendingAsks) {
        if (board->isRequestInFlight() || sceneSeconds_ - pendingAskedAt_ < RankVisit::ROWS_SECONDS) return;
        ++pendingAsks_;
        pendingAskedAt_ = sceneSeconds_;
        board->requestRankData();
        return;
    }
    // The own rank answers first and fills the own row; the list follows it. The board is read
    // once that list has come too.
    if (board->isRequestInFlight()) return;
    summary_.rankRows = board->getRowCount();
    summary_.ownPending = pending;
    summary_.ownRank = ownRank;
    if (own != nullptr)
        if (auto* text = engine::ui::findWidget<engine::ui::Text>(own, "Text_name")) summary_.ownName = text->getString();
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
    // Covers a run stopped in mid-game; figures noted at the loss or on leaving are kept.
    if (!figuresTaken_) fillGameFigures(summary_);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
    // Wall time counts from the pilot's construction, fades included: 1200 frames in 20 s give 60.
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
         << "own score: " << (summary.ownPending ? "pending" : summary.ownRank > 0 ? "verified"
                                                                                   : "unranked")
         << "\n"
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
