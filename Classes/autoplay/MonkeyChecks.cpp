/*
 * Watches a running game for broken rules, frame by frame. The constructor notes the player's
 * coins, skills and best score, which later frames are measured against, and starts collecting the
 * engine's assertion lines. Around each frame the caller runs beforeFrame, which takes a text
 * picture of the game if it should stand still, then afterFrame, which compares that picture and
 * goes through the other rules. The first rule found broken is returned with its name and a
 * message; no value means that the frame passed. Panel times and the best score seen carry over
 * from one frame to the next.
 */
#include "autoplay/MonkeyChecks.h"

#include "autoplay/GameStateHash.h"
#include "autoplay/NodeSearch.h"
#include "autoplay/RankBoardChecks.h"
#include "entity/Brick.h"
#include "manager/CoinLedger.h"
#include "manager/DataManager.h"
#include "manager/ScoreManager.h"
#include "manager/UserDataManager.h"
#include "newbieguide/NewbieGuideManager.h"
#include "scene/ChooseLoginWayLayer.h"
#include "scene/EnergyBar.h"
#include "scene/GameLayer.h"
#include "scene/GameOverLayer.h"
#include "scene/GameScene.h"
#include "scene/GameScoreLayer.h"
#include "scene/GameSkillLayer.h"
#include "scene/InputNameLayer.h"
#include "scene/LoginLogicLayer.h"
#include "scene/MyLabel.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdio>

namespace {

// The panels that wait for the player, in the order of panelSeconds_.
const char* const kPanelNames[] = {"pause overlay", "newbie guide", "end of the game", "login panel"};

// Every counting label below the node, as "text>target".
void describeLabels(engine::Node* node, std::string& out) {
    for (engine::Node* child : node->getChildren()) {
        // What the label shows; its target may catch up with a score already scored.
        if (auto* label = dynamic_cast<MyLabel*>(child)) out += label->getString() + " ";
        // Depth first in child order, so the same tree gives the same text each time and two
        // pictures can be compared as strings.
        describeLabels(child, out);
    }
}

// checkScores passes the current scene on without testing it, so a null scene can arrive here.
GameOverLayer* gameOverOf(GameScene* game) { return GameOverLayer::findOn(game); }

// Callers whose format has a single %d pass 0 for b, since printf ignores arguments left over. A
// line over 199 characters is cut, not overrun.
std::string text(const char* format, int a, int b) {
    char line[200];
    std::snprintf(line, sizeof line, format, a, b);
    return line;
}

} // namespace

// Make this before the run changes the player's record: a coin spent or a skill bought earlier
// becomes part of the baseline, while a ledger entry from before it would break the chain in
// checkCoins.
MonkeyChecks::MonkeyChecks(float frameSeconds) : frameSeconds_(frameSeconds), board_(std::make_unique<RankBoardChecks>(frameSeconds)) {
    UserDataManager* user = UserDataManager::getInstance();
    user->getBuiedSkillIndex(ownedAtStart_);
    // A new player's first entry gives the first skill for nothing.
    ownedAtStart_.push_back(UserDataManager::FIRST_SKILL_ID);
    coinsAtStart_ = user->getUserCoin();
    bestScore_ = user->getUserMaxIntegral();
    // The callback holds this object's address, so the object must stay where it is while
    // observed. Each line is copied into a string because the view need not outlive the call.
    engine::setAssertionObserver([this](std::string_view line) { assertionLines_.emplace_back(line); });
}

// Without this the engine would go on calling into a destroyed object at its next assertion.
MonkeyChecks::~MonkeyChecks() { engine::setAssertionObserver(nullptr); }

// Puts what must not move during a pause into one string, so that a break can show the before and
// after side by side. It has no value when there is no playing scene or no game layer, and
// afterFrame then has nothing to compare.
std::optional<std::string> MonkeyChecks::frozenPicture() const {
    GameScene* game = GameScene::getCurrent();
    if (game == nullptr || game->getGameLayer() == nullptr) return std::nullopt;
    GameLayer* layer = game->getGameLayer();
    DataManager* grid = DataManager::getGameScenInstance();
    // The grid without the coins: an advert's award may arrive while the app is away (the
    // advert plays over it on a phone); the coin ledger check answers for the coins.
    std::string picture = "grid " + std::to_string(hashGrid(*grid)) + " sunk " + std::to_string(grid->getFallDis()) +
                          " score " + std::to_string(ScoreManager::getInstance()->getScore()) + " chain " +
                          std::to_string(grid->isCancelling()) + "/" + std::to_string(grid->getCellAttrsByShot().size());
    // Bricks in flight: those with a shoot index above 0, except the one the layer still holds as
    // its shoot brick. Only their height is written, so a single brick that moves up or down,
    // appears or goes changes the picture.
    picture += " shots";
    for (engine::Node* child : layer->getChildren()) {
        auto* brick = dynamic_cast<Brick*>(child);
        if (brick != nullptr && brick != layer->getShootBrick() && brick->getShootIndex() > 0)
            picture += " " + std::to_string(brick->getPositionY());
    }
    picture += " labels ";
    if (game->getScoreLayer() != nullptr) describeLabels(game->getScoreLayer(), picture);
    if (GameOverLayer* over = gameOverOf(game)) {
        describeLabels(over, picture);
        if (engine::Node* root = over->getUiRoot()) {
            if (auto* countdown = engine::ui::findWidget<engine::ui::Text>(root, "countdown"))
                picture += " countdown " + countdown->getString();
        }
    }
    if (game->getSkillLayer() != nullptr && game->getSkillLayer()->getEnergyBar() != nullptr)
        picture += " energy " + std::to_string(game->getSkillLayer()->getEnergyBar()->getShownIntegral());
    return picture;
}

void MonkeyChecks::beforeFrame(bool inBackground) {
    GameScene* game = GameScene::getCurrent();
    const bool paused = game != nullptr && game->getScoreLayer() != nullptr && game->getScoreLayer()->isPauseFlag();
    // Clearing the old picture matters: otherwise the first frame after a resume would be compared
    // with a paused one and reported as movement.
    if (!(paused || inBackground)) {
        frozen_.reset();
        return;
    }
    // The picture the frame must leave as it is.
    frozen_ = frozenPicture();
}

// The order decides which break is named when several rules fail in one frame, as the first one
// returns. Assertion lines come first and are not cleared here, so once one is written every later
// call reports it again.
std::optional<MonkeyBreak> MonkeyChecks::afterFrame(bool inBackground) {
    if (!assertionLines_.empty()) return MonkeyBreak{"no_assertion_line", "the engine wrote: " + assertionLines_.front()};
    if (frozen_) {
        // A frame that leaves the playing scene gives no second picture, and that is not counted
        // as movement.
        const std::optional<std::string> now = frozenPicture();
        if (now && *now != *frozen_)
            return MonkeyBreak{"frozen_while_paused", std::string("the game moved while ") +
                                                          (inBackground ? "in the background" : "paused") + ": was [" +
                                                          *frozen_ + "], now [" + *now + "]"};
    }
    // A guide out of place is named before the panels it makes too many of.
    if (auto broken = checkGuides()) return broken;
    if (auto broken = checkPanels(inBackground)) return broken;
    if (auto broken = checkCoins()) return broken;
    if (auto broken = checkScores()) return broken;
    return board_->afterFrame(inBackground);
}

int MonkeyChecks::boardListsOverRows() const { return board_->listsOverRows(); }

// Follows four kinds of waiting panel, with indexes shared by kPanelNames, shown and
// panelSeconds_; a new kind needs a place in all three and in the loop's bound. It breaks when a
// panel stays too long, when two show at once, or when the pause overlay offers no usable button.
std::optional<MonkeyBreak> MonkeyChecks::checkPanels(bool inBackground) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    GameScene* game = GameScene::getCurrent();
    // While a transition is the running scene, the game's own panels count as not shown and their
    // times start again from 0.
    const bool gameShowing = game != nullptr && running == game;
    bool shown[4] = {false, false, false, false};
    if (gameShowing) {
        shown[0] = game->getChildByTag(GameScoreLayer::PAUSE_OVERLAY_TAG) != nullptr;
        shown[1] = NewbieGuideManager::getInstance()->isGuiding();
        GameOverLayer* over = gameOverOf(game);
        shown[2] = over != nullptr && shownOnScreen(over);
    }
    // Looked for under any running scene, the game included, so a login panel over a paused game
    // makes two. The three layers share one slot: going from one to the next neither counts as two
    // panels nor restarts the time.
    shown[3] = anyShownBelow<ChooseLoginWayLayer, InputNameLayer, LoginLogicLayer>(running);
    std::string names;
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        if (!shown[i]) {
            // The limit is on one unbroken stay. A panel hidden for a single checked frame starts
            // again from 0.
            panelSeconds_[i] = 0;
            continue;
        }
        ++count;
        names += std::string(names.empty() ? "" : ", ") + kPanelNames[i];
        // Time in the background is left out, as the player cannot close a panel there. With a
        // step of 1/60, sixty frames in the foreground add about one second.
        if (!inBackground) panelSeconds_[i] += frameSeconds_;
        if (panelSeconds_[i] > PANEL_SECONDS_AT_MOST)
            return MonkeyBreak{"panel_way_out", std::string("the ") + kPanelNames[i] + " stayed more than " +
                                                    std::to_string(static_cast<int>(PANEL_SECONDS_AT_MOST)) +
                                                    " game seconds"};
    }
    if (count > 1) return MonkeyBreak{"one_modal_panel", "on screen at once: " + names};
    if (shown[0]) {
        auto* overlay = game->getChildByTag(GameScoreLayer::PAUSE_OVERLAY_TAG);
        bool resumable = false;
        // Only direct children of the overlay are looked at, so a resume button moved into a
        // nested node would be reported as missing.
        for (engine::Node* child : overlay->getChildren()) {
            if (auto* button = dynamic_cast<engine::ui::Button*>(child))
                resumable = resumable || (button->isVisible() && button->isTouchEnabled());
        }
        if (!resumable) return MonkeyBreak{"panel_way_out", "the pause overlay has no button that takes touches"};
    }
    return std::nullopt;
}

// Replays the whole ledger from the starting coins on each call, so the entries must form an
// unbroken chain. From 100 coins, a purchase 100 to 40 and a reward 40 to 50 leave 50 expected,
// which the player's record must equal.
std::optional<MonkeyBreak> MonkeyChecks::checkCoins() {
    const int coins = UserDataManager::getInstance()->getUserCoin();
    if (coins < 0) return MonkeyBreak{"coins_never_negative", text("the player has %d coins", coins, 0)};
    int expected = coinsAtStart_;
    std::vector<int> bought;
    for (const CoinLedger::Entry& entry : CoinLedger::getInstance()->entries()) {
        const int change = entry.after - entry.before;
        // A purchase must lower the coins and a reward may be 0, but a continue and an advert
        // award must match their constants exactly. A new reason is refused until it gets a line
        // here.
        const bool allowed = (entry.reason == CoinLedger::Reason::PURCHASE && change < 0) ||
                             (entry.reason == CoinLedger::Reason::REWARD && change >= 0) ||
                             (entry.reason == CoinLedger::Reason::CONTINUE && change == -GameOverLayer::CONTINUE_COINS) ||
                             (entry.reason == CoinLedger::Reason::ADVERT_AWARD && change == GameOverLayer::AWARD_COINS);
        if (!allowed)
            return MonkeyBreak{"coins_ledger", std::string("a ") + CoinLedger::nameOf(entry.reason) +
                                                   text(" changed the coins by %d (from %d)", change, entry.before)};
        // Catches coins changed between two entries without a record: if one entry ends at 40 and
        // the next starts from 45, the 5 are unaccounted for.
        if (entry.before != expected)
            return MonkeyBreak{"coins_ledger", std::string("the ledger's ") + CoinLedger::nameOf(entry.reason) +
                                                   text(" started from %d coins, but %d were recorded before it",
                                                        entry.before, expected)};
        expected = entry.after;
        if (entry.reason == CoinLedger::Reason::PURCHASE) bought.push_back(entry.skill);
    }
    if (coins != expected)
        return MonkeyBreak{"coins_ledger", text("the player has %d coins, the ledger says %d", coins, expected)};
    // Sorting puts equal skills side by side for the duplicate test, and the binary search below
    // depends on it too.
    std::sort(bought.begin(), bought.end());
    for (size_t i = 1; i < bought.size(); ++i) {
        if (bought[i] == bought[i - 1])
            return MonkeyBreak{"skill_paid_once", text("skill %d was paid for twice", bought[i], 0)};
    }
    std::vector<int> owned;
    UserDataManager::getInstance()->getBuiedSkillIndex(owned);
    for (int skill : owned) {
        // The first skill counts as owned from the start even if the player had not received it
        // yet, so paying for it is a break.
        const bool atStart = std::find(ownedAtStart_.begin(), ownedAtStart_.end(), skill) != ownedAtStart_.end();
        const bool paid = std::binary_search(bought.begin(), bought.end(), skill);
        if (!atStart && !paid) return MonkeyBreak{"skill_paid_once", text("skill %d is owned but was never paid for", skill, 0)};
        if (atStart && paid) return MonkeyBreak{"skill_paid_once", text("skill %d was owned and paid for again", skill, 0)};
    }
    return std::nullopt;
}

std::optional<MonkeyBreak> MonkeyChecks::checkScores() {
    const int best = UserDataManager::getInstance()->getUserMaxIntegral();
    if (best < bestScore_) return MonkeyBreak{"best_score_kept", text("the best score went from %d down to %d", bestScore_, best)};
    // The mark rises with the record, so a drop is measured from the highest value seen and not
    // from the start: 500, 800, then 700 is a break.
    bestScore_ = best;
    GameOverLayer* over = gameOverOf(GameScene::getCurrent());
    if (over != nullptr && over->getScoreLabel() != nullptr) {
        const int shown = over->getScoreLabel()->getScore();
        const int rules = ScoreManager::getInstance()->getScore();
        if (shown != rules)
            return MonkeyBreak{"result_score", text("the result panel counts to %d, the rules scored %d", shown, rules)};
    }
    return std::nullopt;
}

// An open guide needs a playing scene, its own overlay on that scene, and a game that has not
// ended. With no guide open there is nothing to check.
std::optional<MonkeyBreak> MonkeyChecks::checkGuides() const {
    NewbieGuideManager* guide = NewbieGuideManager::getInstance();
    if (!guide->isGuiding()) return std::nullopt;
    GameScene* game = GameScene::getCurrent();
    const char* which = guide->getCurrentGuide() == NewbieGuideManager::GUIDE_USE_SKILL ? "skill" : "shooting";
    // During the fade into the game the running scene is the fade; the guide is on the game.
    if (game == nullptr)
        return MonkeyBreak{"guide_in_place", std::string("the ") + which + " guide is open off the playing scene"};
    // Any guide other than the skill one is taken as the shooting guide, here and in the name
    // above; a third kind would need its own case in both.
    const int tag = guide->getCurrentGuide() == NewbieGuideManager::GUIDE_USE_SKILL ? NewbieGuideManager::SKILL_GUIDE_TAG
                                                                                    : NewbieGuideManager::SHOOT_GUIDE_TAG;
    if (game->getChildByTag(tag) == nullptr)
        return MonkeyBreak{"guide_in_place", std::string("the ") + which + " guide is open with no overlay on the game"};
    // Either sign of the end is enough, the panel or the layer's flag, so a guide is caught even
    // when only one of them is there.
    if (gameOverOf(game) != nullptr || (game->getGameLayer() != nullptr && game->getGameLayer()->isGameOver()))
        return MonkeyBreak{"guide_in_place", std::string("the ") + which + " guide is open over the end of the game"};
    return std::nullopt;
}
