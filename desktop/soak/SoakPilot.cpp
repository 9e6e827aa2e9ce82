#include "SoakPilot.h"

#include "SceneSearch.h"
#include "TouchInjector.h"

#include "data/Constant.h"
#include "manager/DataManager.h"
#include "manager/UserDataManager.h"
#include "newbieguide/NewbieGuideManager.h"
#include "scene/BuySkillLayer.h"
#include "scene/BuySkillScene.h"
#include "scene/GameLayer.h"
#include "scene/GameOverLayer.h"
#include "scene/GameScene.h"
#include "scene/GameScoreLayer.h"
#include "scene/RankLayer.h"
#include "scene/RankScene.h"
#include "scene/WelcomeLayer.h"

#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"

#include <chrono>
#include <vector>

namespace desktop {

namespace {

// Game seconds a screen shows before the pilot touches it: what the eye needs to find a button.
constexpr float kLookSeconds = 0.3f;
// The shop: the carousel's scroll and a look at the selected skill before the buy or start button.
constexpr float kShopLookSeconds = 0.6f;
// Below this many coins the pilot watches the 100-coin advert at the end of a game.
constexpr int kCoinsWanted = 2 * GameOverLayer::CONTINUE_COINS;
constexpr double kContinueChance = 0.5;
constexpr double kHomeChance = 0.35;

// The node and all its parents are visible, and none of them is moving or popping in.
bool isSettledOnScreen(const engine::Node* node) {
    for (const engine::Node* at = node; at != nullptr; at = at->getParent()) {
        if (!at->isVisible() || at->getNumberOfRunningActions() > 0) return false;
    }
    return node != nullptr;
}

engine::ui::Button* buttonIn(engine::Node* root, const char* name) {
    return root == nullptr ? nullptr : engine::ui::findWidget<engine::ui::Button>(root, name);
}

int ownedSkillCount() {
    std::vector<int> owned;
    UserDataManager::getInstance()->getBuiedSkillIndex(owned);
    return static_cast<int>(owned.size());
}

// What holds a game that does not end: the states that keep shots from landing.
std::string describeGame(GameScene& game) {
    GameLayer* layer = game.getGameLayer();
    const GameScoreLayer* strip = game.getScoreLayer();
    auto yesNo = [](bool value) { return std::string(value ? "yes" : "no"); };
    return "paused " + yesNo(layer->isPaused()) + ", cancelling " +
           yesNo(DataManager::getGameScenInstance()->isCancelling()) + ", rolling back " +
           yesNo(Constant::isRollBack) + ", tap ready " + yesNo(game.isTapReady()) + ", pause button pressed " +
           yesNo(strip != nullptr && strip->isPauseFlag()) + ", shoot brick " + yesNo(layer->getShootBrick() != nullptr) +
           ", guide open " + yesNo(NewbieGuideManager::getInstance()->isGuiding());
}

} // namespace

SoakPilot::SoakPilot(SoakPlan plan, std::function<void(float dt)> playStep, std::function<bool()> advertShowing,
                     std::function<void(int game)> gameEnded)
    : plan_(plan), playStep_(std::move(playStep)), advertShowing_(std::move(advertShowing)),
      gameEnded_(std::move(gameEnded)), random_(plan.seed) {}

bool SoakPilot::chance(double probability) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < probability; }

void SoakPilot::fail(const std::string& why) {
    if (!failure_) failure_ = why;
}

void SoakPilot::beforeFrame(float dt) {
    if (isFinished()) return;
    ++counts_.frames;
    const std::string scene = settledSceneName();
    if (scene != lastScene_) {
        lastScene_ = scene;
        sceneSeconds_ = 0;
        sceneShownAt_ = std::chrono::steady_clock::now();
        step_ = 0;
        rankVisit_.reset();
    }
    sceneSeconds_ += dt;
    // The rank board waits for the game server in wall-clock time, while the game's seconds run
    // as fast as the frames (hundreds a wall second on a busy machine): it holds the pilot only
    // once its wall-clock wait is over too.
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sceneShownAt_).count();
    const bool boardStillWaiting = scene == "rank" && wallSeconds <= 2 * RankVisit::WAIT_SECONDS;
    if (scene != "playing" && sceneSeconds_ > SCREEN_SECONDS_AT_MOST + RankVisit::WAIT_SECONDS && !boardStillWaiting) {
        fail("the pilot was held on the " + (scene.empty() ? std::string("fade") : scene) + " screen after " +
             std::to_string(counts_.gamesPlayed) + " games");
        return;
    }
    // A fade is running, or an advert covers the game.
    if (scene.empty() || (advertShowing_ && advertShowing_())) return;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (scene == "welcome") onWelcome(running);
    else if (scene == "shop") onShop(running);
    else if (scene == "playing") onGame(running, dt);
    else if (scene == "rank") onRank(running);
}

void SoakPilot::onWelcome(engine::Scene* running) {
    if (sceneSeconds_ < kLookSeconds) return;
    if (step_ == 0) {
        // Every third visit the rank board, every other one the shop, else straight to a game.
        const int visit = welcomeVisits_++;
        step_ = visit % 3 == 2 ? 1 : visit % 2 == 0 ? 2
                                                    : 3;
        if (step_ == 1) rankVisit_.emplace();
    }
    if (step_ == 1) {
        rankVisit_->stepLogin(running);
        return;
    }
    WelcomeLayer* layer = findBelow<WelcomeLayer>(running);
    if (step_ > 3 || layer == nullptr || layer->getButtons().size() < 2) return;
    if (tapNode(layer->getButtons()[step_ == 2 ? 0 : 1])) step_ = 4;
}

void SoakPilot::onShop(engine::Scene* running) {
    BuySkillLayer* shop = static_cast<BuySkillScene*>(running)->getBuySkillLayer();
    if (shop == nullptr || sceneSeconds_ < kLookSeconds) return;
    if (step_ == 0) {
        ++counts_.shopVisits;
        shopTarget_ = std::uniform_int_distribution<int>(0, BuySkillLayer::SKILL_COUNT - 1)(random_);
        ownedBefore_ = ownedSkillCount();
        shop->scrollToIndex(shopTarget_);
        step_ = 1;
        return;
    }
    if (sceneSeconds_ < kLookSeconds + kShopLookSeconds * static_cast<float>(step_)) return;
    engine::ui::Button* buy = shop->getBuyButton();
    engine::ui::Button* start = shop->getStartButton();
    if (step_ == 1) {
        // Buy the skill in the middle when it is for sale (too dear: the shop says how many
        // coins are missing, and the pilot goes on).
        if (buy != nullptr && buy->isVisible()) tapNode(buy);
        step_ = 2;
        return;
    }
    if (step_ == 2) {
        if (ownedSkillCount() > ownedBefore_) ++counts_.skillsBought;
        // An owned skill in the middle: choose it and start; else home, and play from there.
        if (start != nullptr && start->isVisible()) {
            ++counts_.skillsChosen;
            tapNode(start);
        } else {
            tapNode(shop->getHomeButton());
        }
        step_ = 3;
    }
}

void SoakPilot::onGame(engine::Scene* running, float dt) {
    GameScene* game = GameScene::getCurrent();
    GameLayer* layer = game != nullptr ? game->getGameLayer() : nullptr;
    if (layer == nullptr) return;
    if (layer != gameLayer_) {
        // A new game: from the start button, the shop or the result panel's restart.
        gameLayer_ = layer;
        play_.emplace(plan_.playSeconds, GiveUpPlay::Aim::TO_LOSE);
        endSeconds_ = 0;
        continueDecided_ = false;
        resultCounted_ = false;
    }
    if (engine::Node* gameOver = running->getChildByTag(GameOverLayer::TAG)) {
        endSeconds_ += dt;
        if (endSeconds_ > END_SECONDS_AT_MOST) {
            fail("game " + std::to_string(counts_.gamesPlayed + 1) + " never showed its result");
            return;
        }
        onGameOver(gameOver);
        return;
    }
    if (layer->isGameOver()) return; // the end layer comes on the next frame
    endSeconds_ = 0;
    continueDecided_ = false;
    if (!play_->step(dt, playStep_))
        fail("game " + std::to_string(counts_.gamesPlayed + 1) + " never ended (" + describeGame(*game) + ")");
}

void SoakPilot::onGameOver(engine::Node* node) {
    auto* gameOver = static_cast<GameOverLayer*>(node);
    engine::Node* root = gameOver->getUiRoot();
    if (root == nullptr) return;
    engine::Node* offer = engine::ui::findWidget<engine::Node>(root, "continuePanel");
    if (!continueDecided_ && isSettledOnScreen(offer)) {
        continueDecided_ = true;
        ++counts_.continuesOffered;
        if (!chance(kContinueChance)) return; // the countdown runs out
        engine::ui::Button* coins = buttonIn(root, "coinBtn");
        engine::ui::Button* video = buttonIn(root, "videoBtn");
        engine::ui::Button* choice = coins != nullptr && coins->isVisible() ? coins : video;
        if (choice != nullptr && choice->isVisible() && tapNode(choice)) ++counts_.continuesTaken;
        return;
    }
    engine::ui::Button* restart = buttonIn(root, "restart");
    if (!isSettledOnScreen(restart)) return;
    if (!resultCounted_) {
        resultCounted_ = true;
        ++counts_.gamesPlayed;
        if (gameEnded_) gameEnded_(counts_.gamesPlayed);
        if (isFinished()) return;
    }
    // Short of coins for a continue or a skill: the 100-coin advert first.
    engine::ui::Button* award = buttonIn(root, "awardBtn");
    if (UserDataManager::getInstance()->getUserCoin() < kCoinsWanted && isSettledOnScreen(award)) {
        if (tapNode(award)) ++counts_.advertRewards;
        return;
    }
    if (step_ != 0) return;
    if (chance(kHomeChance)) {
        tapNode(buttonIn(root, "home"));
    } else {
        ++counts_.restarts;
        tapNode(restart);
    }
    step_ = 1;
}

void SoakPilot::onRank(engine::Scene* running) {
    RankLayer* board = static_cast<RankScene*>(running)->getRankLayer();
    if (board == nullptr || step_ != 0) return;
    if (!rankVisit_) rankVisit_.emplace();
    if (!rankVisit_->boardSettled(board, sceneSeconds_)) return;
    ++counts_.rankVisits;
    // Closed again with its home button.
    if (tapNode(engine::ui::findWidget<engine::ui::Button>(board, "home"))) step_ = 1;
}

} // namespace desktop
