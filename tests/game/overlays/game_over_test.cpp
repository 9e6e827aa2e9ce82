// The end of a game: the continue offer, a continue for coins or for an advert, the end
// sequence, the result panel with the best score and the coin rewards, and the advert paths.
#include "OverlayFixture.h"

#include "manager/DataManager.h"
#include "manager/ScoreManager.h"
#include "manager/SceneManager.h"
#include "manager/UserDataManager.h"
#include "scene/GameLayer.h"
#include "scene/GameOverLayer.h"
#include "scene/GameScene.h"
#include "scene/GameScoreLayer.h"
#include "scene/MyLabel.h"
#include "tavosns/ConfigureReader.h"
#include "support/GameResources.h"
#include "data/Constant.h"
#include "entity/Brick.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

namespace overlaytest {
namespace {

// What a game has tallied when it is lost. Tests name just the fields that differ from the
// defaults, and C++ wants those names in the order of declaration, so a new field's place matters
// to the callers.
struct EndOfGame {
    // The least score that gets a continue offer; 999 gets none.
    int score = 1000;
    int coins = 0;
    bool adsCanShow = false;
    // True asks for a draw of 0 to 4, the half in which an offer can be made.
    bool lowDraw = true;
    // Coins picked up during the game, on top of the purse the player started with.
    int coinsGained = 0;
    int bestScore = 0;
    int continueState = 0;
};

class GameOverTest : public OverlayTest {
protected:
    // Plays a game to its loss with the given tallies.
    GameOverLayer* endGame(const EndOfGame& end) {
        // The purse and the old best score go in with the start; the score and the gained coins
        // belong to the running game and so are added after it.
        startGame({.coins = end.coins, .bestScore = end.bestScore});
        if (end.score > 0) ScoreManager::getInstance()->addScore(end.score);
        if (end.coinsGained > 0) ScoreManager::getInstance()->addCoin(end.coinsGained);
        dm()->setContinueState(end.continueState);
        ConfigureReader::IsUnityAdsCanShow(end.adsCanShow);
        // Comes last before the loss, so that no other step can use up the chosen second.
        setClockForDraw(end.lowDraw);
        return loseGame();
    }
    // From the loss to the result panel with its buttons shown.
    void waitForResult() {
        // The null test is needed because shown answers true for a null node, which would end the
        // wait before the panel exists. A failed assertion leaves this helper only; the calling
        // test goes on.
        ASSERT_TRUE(waitFor([this] { return widget("restart") != nullptr && shown(widget("restart")); }, 10));
        seconds(0.3f);
    }
    int coins() { return UserDataManager::getInstance()->getUserCoin(); }
    std::string text(const std::string& name) {
        auto* label = dynamic_cast<engine::ui::Text*>(widget(name));
        // A missing widget gives a word that no expectation matches, so the test fails with a
        // readable message where a null pointer would crash it.
        return label != nullptr ? label->getString() : "<none>";
    }
    // The "No Available Ads" pop-ups on the end-of-game layer.
    int noAdsPopUps() {
        int count = 0;
        for (engine::Node* child : overLayer()->getChildren()) {
            // The label sits two levels down, inside a pop-up that is itself a child of the layer,
            // so each pop-up is counted by its text.
            for (engine::Node* inner : child->getChildren()) {
                auto* label = dynamic_cast<engine::Label*>(inner);
                if (label != nullptr && label->getString() == "No Available Ads") ++count;
            }
        }
        return count;
    }
};

struct OfferCase {
    const char* name;
    EndOfGame end;
    bool offered;
    bool videoShown;
    bool coinShown;
    // Lets a failure report name the case; without it the test library prints the raw bytes of the
    // struct.
    friend void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }
};

class ContinueOffer : public GameOverTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(ContinueOffer, DependsOnScoreDrawAndThePlayersMeans) {
    const OfferCase& c = GetParam();
    GameOverLayer* over = endGame(c.end);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->isContinueOffered(), c.offered);
    // Without an offer the layer exists but stays hidden at first, while the bricks burst.
    EXPECT_EQ(over->isVisible(), c.offered);
    // The panel's checks below make sense for an offered continue only.
    if (!c.offered) return;
    // Gives the panel time to finish its slide before its position is read.
    seconds(0.6f);
    engine::Node* panel = widget("continuePanel");
    EXPECT_TRUE(shown(panel));
    EXPECT_NEAR(panel->getPositionY(), 480, 0.5f) << "slid to the middle";
    EXPECT_EQ(shown(widget("videoBtn")), c.videoShown);
    EXPECT_EQ(shown(widget("coinBtn")), c.coinShown);
    EXPECT_EQ(text("ctneedCoin"), "300");
    // A single button sits in the middle of the panel.
    const float middle = panel->getContentSize().width / 2;
    // Unequal flags mean that exactly one button is there; with both shown each keeps its own
    // place.
    if (c.videoShown != c.coinShown) {
        EXPECT_FLOAT_EQ(widget(c.videoShown ? "videoBtn" : "coinBtn")->getPositionX(), middle);
    }
}

// The cases sit on the edges: 999 against 1000 points, and 300 against 301 coins. Coins alone must
// be more than 300 to bring the offer, yet 300 are enough to show the coin button once an advert
// has brought it. A game continued before gets nothing, however rich the player.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContinueOffer,
    ::testing::Values(
        OfferCase{"Score999NeverOffered", {.score = 999, .coins = 5000, .adsCanShow = true}, false, false, false},
        OfferCase{"Score1000WithAnAdvert", {.score = 1000, .adsCanShow = true}, true, true, false},
        OfferCase{"TheOtherHalfOfTheDraws", {.score = 1000, .coins = 5000, .adsCanShow = true, .lowDraw = false}, false, false, false},
        OfferCase{"Exactly300CoinsAndAnAdvertShowsBoth", {.score = 1000, .coins = 300, .adsCanShow = true}, true, true, true},
        OfferCase{"Exactly300CoinsWithoutAdvertNoOffer", {.score = 1000, .coins = 300}, false, false, false},
        OfferCase{"301CoinsWithoutAdvertCoinsOnly", {.score = 1000, .coins = 301}, true, false, true},
        OfferCase{"ContinuedOnceNeverAgain", {.score = 5000, .coins = 5000, .adsCanShow = true, .continueState = 2}, false, false, false}),
    [](const ::testing::TestParamInfo<OfferCase>& param) { return std::string(param.param.name); });

TEST_F(GameOverTest, ContinueForThreeHundredCoinsRollsTheGridBackAndPlaysOn) {
    ASSERT_NE(endGame({.score = 1200, .coins = 1000, .adsCanShow = true}), nullptr);
    seconds(0.6f);
    screenshot("game_over_continue_offer");
    // Clicks may have sounded earlier, so the check compares with the count before the tap.
    const int clicks = played("click.mp3");
    tapNode(widget("coinBtn"));
    // The price of 300 is taken at the tap: 1000 - 300 = 700.
    EXPECT_EQ(coins(), 700);
    // A continue paid with coins leaves state 2, one for an advert leaves 1.
    EXPECT_EQ(dm()->getContinueState(), 2);
    EXPECT_EQ(played("click.mp3"), clicks + 1);
    EXPECT_EQ(javaHost.count("event ClickContinueBtnByCoin"), 1);
    // The layer is gone in step with the tap, before the grid has finished rolling back.
    EXPECT_EQ(overLayer(), nullptr);
    EXPECT_FALSE(layer()->isGameOver());
    EXPECT_TRUE(scoreLayer()->getPauseButton()->isTouchEnabled());
    // The roll-back lifts the grid above the life line, then it drops back and play goes on.
    EXPECT_TRUE(waitFor([] { return !Constant::isRollBack; }, 5));
    // A further second of play shows that the grid, back in place, does not lose the game again.
    seconds(1);
    EXPECT_FALSE(layer()->isGameOver());
    EXPECT_EQ(overLayer(), nullptr);
    EXPECT_EQ(ScoreManager::getInstance()->getScore(), 1200);
}

// Two fingers lifted in one frame, one on each continue button: one continue, the one lifted
// first; the coins are paid only when that one is the coin button, and only once.
TEST_F(GameOverTest, BothContinueButtonsLiftedInOneFrameContinueOnceAndPayAtMostOnce) {
    struct Case {
        const char* first;
        const char* second;
        int continueState;
        int coinsAfter;
    };
    // Coin button first: state 2 and 1000 - 300 = 700 coins. Advert button first: state 1 and the
    // purse untouched, although the coin button was lifted in the same frame.
    const Case cases[] = {{"coinBtn", "videoBtn", 2, 700}, {"videoBtn", "coinBtn", 1, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // Each round plays a new game from a purse of 1000, so the first round's payment does not
        // carry over.
        ASSERT_NE(endGame({.score = 1200, .coins = 1000, .adsCanShow = true}), nullptr);
        seconds(0.6f);
        // Both places are worked out before any finger moves, since the first lift may take the
        // layer and its widgets away.
        const engine::Vec2 first = worldCentre(widget(c.first)), second = worldCentre(widget(c.second));
        engine::EventDispatcher* touches = director()->getEventDispatcher();
        // The touches are sent by hand with two finger numbers, because tap would lift one finger
        // before the next came down.
        touches->dispatchTouchBegan(0, first);
        touches->dispatchTouchBegan(1, second);
        frames(1);
        // No frame runs between the two lifts; that is what puts them in the same frame.
        touches->dispatchTouchEnded(0, first);
        touches->dispatchTouchEnded(1, second);
        frames(1);
        EXPECT_EQ(dm()->getContinueState(), c.continueState);
        EXPECT_EQ(coins(), c.coinsAfter);
        EXPECT_EQ(overLayer(), nullptr);
    }
}

TEST_F(GameOverTest, WithoutThreeHundredCoinsTheCoinButtonIsGoneAndItsPlaceDoesNothing) {
    ASSERT_NE(endGame({.score = 1000, .coins = 299, .adsCanShow = true}), nullptr);
    seconds(0.6f);
    EXPECT_FALSE(shown(widget("coinBtn")));
    // Where the coin button was drawn in the layout.
    tap(engine::Vec2(270 - 240 + 350, 480 - 280 + 120));
    EXPECT_EQ(coins(), 299);
    // The offer still standing with state 0 shows that the tap did not land on the advert button
    // either.
    EXPECT_NE(overLayer(), nullptr);
    EXPECT_EQ(dm()->getContinueState(), 0);
}

TEST_F(GameOverTest, TheOfferRunsOutOneSecondAfterTheCountReachesZero) {
    // More than 300 coins and no advert: an offer with the coin button alone.
    ASSERT_NE(endGame({.score = 1000, .coins = 500}), nullptr);
    seconds(0.5f);
    EXPECT_EQ(text("countdown"), "5");
    // Now 5.9 seconds in, the count stands at 0 and the offer is still up. The next 0.7 go past
    // its last second.
    seconds(5.4f);
    EXPECT_EQ(text("countdown"), "0");
    EXPECT_TRUE(overLayer()->isVisible());
    seconds(0.7f);
    EXPECT_FALSE(overLayer()->isVisible()) << "hidden while the bricks burst";
    waitForResult();
    // An offer that runs out costs nothing.
    EXPECT_EQ(coins(), 500);
}

TEST_F(GameOverTest, AdvertContinuePlaysTheAdvertWhenTheContinuedGameEnds) {
    ASSERT_NE(endGame({.score = 1500, .adsCanShow = true}), nullptr);
    seconds(0.6f);
    tapNode(widget("videoBtn"));
    EXPECT_EQ(dm()->getContinueState(), 1);
    EXPECT_EQ(overLayer(), nullptr);
    EXPECT_EQ(javaHost.count("addVedioAds"), 0) << "the advert waits for the end of the game";
    // The grid has to be back from its roll before it can be driven to the dead line a second
    // time.
    ASSERT_TRUE(waitFor([] { return !Constant::isRollBack; }, 5));

    GameOverLayer* second = loseGame();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->isContinueOffered());
    // The end sequence, then the advert behind the barrier.
    ASSERT_TRUE(waitFor([this] { return barrier() != nullptr; }, 5));
    EXPECT_EQ(javaHost.count("addVedioAds"), 1);
    // Type 3 stands for the continue advert; the doubled coins use type 1.
    EXPECT_EQ(ConfigureReader::getInstance()->getAdsAwardType(), 3);
    EXPECT_TRUE(audio().isMusicPaused());
    EXPECT_TRUE(scene()->isPaused());

    // Read while the advert is still up, so a payment made by its end would show as a difference.
    const int before = coins();
    ConfigureReader::UnityAdsLater();
    frames(1);
    EXPECT_EQ(barrier(), nullptr);
    EXPECT_FALSE(audio().isMusicPaused());
    EXPECT_FALSE(scene()->isPaused());
    EXPECT_EQ(coins(), before) << "a continue advert pays nothing";
}

TEST_F(GameOverTest, TheBarrierGoesAfterTenSecondsWhenTheHostNeverReportsTheEnd) {
    // A score of 300 brings no continue offer, so the game goes straight to its result, and 30
    // gained coins are enough for the double button.
    ASSERT_NE(endGame({.score = 300, .adsCanShow = true, .coinsGained = 30}), nullptr);
    waitForResult();
    tapNode(widget("doubleBtn"));
    ASSERT_NE(barrier(), nullptr);
    // 9.5 seconds and then 10.1 lie on either side of the ten-second limit. No end is reported in
    // between, so the barrier has to go by itself.
    seconds(9.5f);
    EXPECT_NE(barrier(), nullptr);
    seconds(0.6f);
    EXPECT_EQ(barrier(), nullptr);
}

TEST_F(GameOverTest, BarrierSwallowsTheResultPanelsButtonsWhileTheAdvertPlays) {
    ASSERT_NE(endGame({.score = 300, .adsCanShow = true, .coinsGained = 30}), nullptr);
    waitForResult();
    tapNode(widget("awardBtn"));
    ASSERT_NE(barrier(), nullptr);
    const int clicks = played("click.mp3");
    tapNode(widget("home"));
    // Neither the click nor the change of scene may happen: the touch must stop at the barrier
    // before it reaches the button.
    EXPECT_EQ(played("click.mp3"), clicks);
    EXPECT_EQ(SceneManager::getInstance()->getSceneType(), SceneManager::SCENE_GAME);
}

TEST_F(GameOverTest, DoubleCoinsAdvertPaysTwiceTheGainOnceEvenWhenTheHostCallsTwice) {
    ASSERT_NE(endGame({.score = 400, .adsCanShow = true, .lowDraw = false, .coinsGained = 20}), nullptr);
    // Coins gained in play are in the purse already, before the result panel comes up.
    EXPECT_EQ(coins(), 20);
    waitForResult();
    EXPECT_TRUE(shown(widget("doubleBtn")));
    EXPECT_TRUE(shown(widget("double")));
    // getScore gives the final number at once, whereas the text of the label counts up to it.
    EXPECT_EQ(overLayer()->getCoinLabel()->getScore(), 20);
    EXPECT_EQ(overLayer()->getDoubleCoinLabel()->getScore(), 40);

    tapNode(widget("doubleBtn"));
    EXPECT_EQ(javaHost.count("event ClickDoubleBtn"), 1);
    // The button goes at the tap, before the advert has ended, so it cannot be asked for twice.
    EXPECT_FALSE(shown(widget("doubleBtn")));
    ASSERT_NE(barrier(), nullptr);
    EXPECT_EQ(ConfigureReader::getInstance()->getAdsAwardType(), 1);
    ConfigureReader::UnityAdsLater();
    ConfigureReader::UnityAdsLater();
    frames(1);
    EXPECT_EQ(coins(), 60) << "20 gained in the game and 40 for the advert, once";
    EXPECT_FALSE(shown(widget("double")));
    EXPECT_EQ(widget("Image_ads")->getPosition(), engine::Vec2(180, 75));
    // The label now shows the doubled gain of 40, not the purse, which holds 20 + 40 = 60.
    EXPECT_EQ(overLayer()->getCoinLabel()->getScore(), 40);
}

TEST_F(GameOverTest, NineteenCoinsGetNoDoubleOffer) {
    // One coin below the 20 that get the offer in the test before.
    ASSERT_NE(endGame({.score = 400, .adsCanShow = true, .lowDraw = false, .coinsGained = 19}), nullptr);
    waitForResult();
    EXPECT_FALSE(shown(widget("doubleBtn")));
    EXPECT_FALSE(shown(widget("double")));
    // The box still shows the coins gained, with its picture moved to the middle.
    EXPECT_TRUE(shown(widget("Image_double_bg")));
    EXPECT_EQ(widget("Image_ads")->getPosition(), engine::Vec2(180, 75));
    // The label counts up, so its text is read after a second.
    seconds(1);
    EXPECT_EQ(overLayer()->getCoinLabel()->getString(), "19");
}

TEST_F(GameOverTest, AwardAdvertPaysAHundredCoinsOncePerRequest) {
    ASSERT_NE(endGame({.score = 400, .coins = 10, .adsCanShow = true, .lowDraw = false}), nullptr);
    waitForResult();
    EXPECT_TRUE(shown(widget("Image_award_bg")));
    // The count of adverts seen is kept with the player's data and may not start at zero, so the
    // test compares with the value before.
    const int adverts = UserDataManager::getInstance()->getViewADsCount();
    tapNode(widget("awardBtn"));
    ConfigureReader::UnityAdsLater();
    ConfigureReader::UnityAdsLater();
    frames(1);
    // 10 + 100 = 110; the second report of the end adds nothing, to the purse or to the count of
    // adverts.
    EXPECT_EQ(coins(), 110);
    EXPECT_EQ(UserDataManager::getInstance()->getViewADsCount(), adverts + 1);
    EXPECT_EQ(widget("Image_award")->getPositionY(), 75);
}

TEST_F(GameOverTest, NoAvailableAdsPopsUpOnceAndGoesAway) {
    ASSERT_NE(endGame({.score = 400, .adsCanShow = true, .lowDraw = false, .coinsGained = 25}), nullptr);
    waitForResult();
    // The host's answer changed since the panel was shown.
    ConfigureReader::IsUnityAdsCanShow(false);
    // With no advert to show, the tap must leave everything as it was: no barrier, no call to the
    // host, and the button still there to try again.
    tapNode(widget("doubleBtn"));
    EXPECT_TRUE(overLayer()->isAdsFailedShowing());
    EXPECT_EQ(noAdsPopUps(), 1);
    tapNode(widget("doubleBtn"));
    EXPECT_EQ(noAdsPopUps(), 1) << "a second pop-up while the first is on screen is ignored";
    EXPECT_EQ(barrier(), nullptr);
    EXPECT_TRUE(shown(widget("doubleBtn")));
    EXPECT_EQ(javaHost.count("addVedioAds"), 0);
    // Longer than the pop-up stays; afterwards both the flag and the label itself must be gone.
    seconds(1.5f);
    EXPECT_FALSE(overLayer()->isAdsFailedShowing());
    EXPECT_EQ(noAdsPopUps(), 0);
    EXPECT_EQ(coins(), 25);
}

TEST_F(GameOverTest, ResultPanelCountsUpAndMarksANewBestScore) {
    ASSERT_NE(endGame({.score = 1000, .adsCanShow = true, .lowDraw = false, .coinsGained = 30, .bestScore = 400}),
              nullptr);
    waitForResult();
    GameOverLayer* over = overLayer();
    // The layer keeps the earlier best of 400 for its display, while the store already holds the
    // new 1000.
    EXPECT_EQ(over->getOldBestScore(), 400);
    EXPECT_EQ(UserDataManager::getInstance()->getUserMaxIntegral(), 1000);
    EXPECT_NE(audio().currentMusic().find("sound/end.mp3"), std::string::npos);
    EXPECT_TRUE(shown(widget("home")));
    // The score counts up, the record sound and mark follow, then the best counts to the score.
    seconds(3);
    EXPECT_EQ(over->getScoreLabel()->getString(), "1000");
    EXPECT_EQ(played("breakrecord.mp3"), 1);
    EXPECT_EQ(over->getBestLabel()->getString(), "1000");
    EXPECT_EQ(over->getCoinLabel()->getString(), "30");
    // Score, double and award boxes stacked (370 points high): the panel and the button move.
    EXPECT_FLOAT_EQ(widget("bar_panel")->getPositionY(), 480);
    EXPECT_FLOAT_EQ(widget("restart")->getPositionY(), 190);
    // Comes to -10: the box hangs just below the panel's own origin once the three boxes are
    // stacked.
    EXPECT_FLOAT_EQ(widget("Image_award_bg")->getPositionY(), 250 - 80 - 55 - 10 - 55 - 50 - 10);
    screenshot("game_over_result_panel");
}

TEST_F(GameOverTest, ABestScoreNotBeatenStaysWithoutTheRecordSound) {
    // No adverts by default, and 600 points are short of both the offer and the best of 5000.
    ASSERT_NE(endGame({.score = 600, .lowDraw = false, .bestScore = 5000}), nullptr);
    waitForResult();
    seconds(2);
    EXPECT_EQ(played("breakrecord.mp3"), 0);
    EXPECT_EQ(overLayer()->getBestLabel()->getString(), "5000");
    EXPECT_EQ(UserDataManager::getInstance()->getUserMaxIntegral(), 5000);
    // Without adverts neither advert box is there; score and coin boxes are 270 points high.
    EXPECT_FALSE(shown(widget("Image_award_bg")));
    EXPECT_FALSE(shown(widget("doubleBtn")));
    // A stack 100 points lower than with all boxes: the panel sits 30 lower, 450 for 480, and the
    // button 30 higher, 220 for 190.
    EXPECT_FLOAT_EQ(widget("bar_panel")->getPositionY(), 450);
    EXPECT_FLOAT_EQ(widget("restart")->getPositionY(), 220);
}

TEST_F(GameOverTest, TheGiftBoxShowsWhenTheNextSkillIsAffordableAndLeadsToTheShop) {
    // Skill 1 is owned; skill 2 costs 400, skill 3 600.
    ASSERT_NE(endGame({.score = 300, .coins = 450, .lowDraw = false}), nullptr);
    waitForResult();
    engine::Node* box = widget("Image_reward_coin");
    ASSERT_TRUE(shown(box));
    engine::Node* gift = box->getChildByTag(GameOverLayer::GIFT_BOX_TAG);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(text("Text_need_coin"), "150") << "600 for skill 3 less the 450 owned";
    // The gift's position is given inside the box, so the box and not the gift turns it into a
    // point on the screen.
    tap(box->convertToWorldSpace(gift->getPosition()));
    EXPECT_EQ(SceneManager::getInstance()->getSceneType(), SceneManager::SCENE_BUY_SKILL);
}

TEST_F(GameOverTest, WithEverySkillOwnedTheGiftBoxIsHiddenAndNothingIsNeeded) {
    // Set up by hand and not through endGame, because the skills have to be bought between the
    // start and the loss.
    startGame({.coins = 50});
    for (int id = 1; id <= 8; ++id) UserDataManager::getInstance()->buySkillByIndex(id);
    ScoreManager::getInstance()->addScore(300);
    setClockForDraw(false);
    ASSERT_NE(loseGame(), nullptr);
    waitForResult();
    EXPECT_FALSE(shown(widget("Image_reward_coin")));
    EXPECT_EQ(text("Text_need_coin"), "0");
}

TEST_F(GameOverTest, RestartStartsAFreshGame) {
    ASSERT_NE(endGame({.score = 300, .lowDraw = false}), nullptr);
    waitForResult();
    // Kept for comparing addresses only; after the restart the old scene may be gone and must not
    // be used.
    GameScene* old = scene();
    tapNode(widget("restart"));
    seconds(1);
    ASSERT_NE(scene(), nullptr);
    EXPECT_NE(scene(), old);
    EXPECT_EQ(ScoreManager::getInstance()->getScore(), 0);
    EXPECT_FALSE(layer()->isGameOver());
}

TEST_F(GameOverTest, TheEndSequenceBurstsEveryVisibleBrick) {
    ASSERT_NE(endGame({.score = 300, .lowDraw = false}), nullptr);
    // The visible cells are gathered right after the loss, before the bursts begin to hide their
    // sprites.
    std::vector<BrickData*> visible;
    dm()->getVisibleBrick(dm()->getBrickDrawData(), visible);
    // With no visible cell the loop below would check nothing and the test would pass.
    ASSERT_FALSE(visible.empty());
    // The hidden layer comes back once the bursts are over, which makes it the sign that all
    // bricks are done.
    ASSERT_TRUE(waitFor([this] { return overLayer()->isVisible(); }, 5));
    for (BrickData* cell : visible) {
        Brick* sprite = layer()->getBrick()[static_cast<size_t>(cell->getRow())][static_cast<size_t>(cell->getCol())];
        ASSERT_NE(sprite, nullptr);
        EXPECT_FALSE(sprite->isVisible());
    }
}

// The words of the labels under the node, depth first.
void collectWords(const engine::Node* node, std::vector<std::string>& words) {
    // Takes the node's own words before those of its children. The node must not be null, since
    // its children are read without a test.
    if (auto* label = dynamic_cast<const engine::Label*>(node)) words.push_back(label->getString());
    for (const engine::Node* child : node->getChildren()) collectWords(child, words);
}

// The language and the badge's word in it.
class NewBestBadgeTest : public GameOverTest,
                         public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(NewBestBadgeTest, TheNewBestBadgeSaysSoInThePlayersLanguage) {
    // Set before the game starts, so that its labels are made in this language, and held to the
    // end of the test.
    testsupport::ScopedGameLanguage language(GetParam().first);
    ASSERT_NE(endGame({.score = 1000, .adsCanShow = true, .lowDraw = false, .coinsGained = 30, .bestScore = 400}),
              nullptr);
    waitForResult();
    seconds(3);
    std::vector<std::string> words;
    // The whole score box is searched, so the test does not depend on how deep the badge's label
    // lies or on the other labels around it.
    collectWords(widget("Image_score"), words);
    EXPECT_THAT(words, ::testing::Contains(std::string(GetParam().second)));
}

// The language code also names the test, so a failure tells which language it was.
INSTANTIATE_TEST_SUITE_P(Languages, NewBestBadgeTest,
                         ::testing::Values(std::pair{"en", "NEW!"}, std::pair{"cn", "新纪录"}),
                         [](const auto& param) { return std::string(param.param.first); });

} // namespace
} // namespace overlaytest
