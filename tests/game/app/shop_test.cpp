// The skill shop: the carousel's drag and snap, buying, the coin pop-up, starting a game and
// the demonstration grid playing each skill through the real rules and skill bar.
#include "FrontEndFixture.h"

#include "data/Constant.h"
#include "entity/Brick.h"
#include "manager/DataManager.h"
#include "manager/SceneManager.h"
#include "manager/UserDataManager.h"
#include "scene/BuySkillLayer.h"
#include "scene/GameScene.h"
#include "scene/MyLabel.h"
#include "platform/GameRandom.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "support/GameResources.h"

#include <string>
#include <utility>
#include <vector>

namespace apptest {
namespace {

// Drives the shop through touches and frames, then reads the result from the layer, the player
// data and the scene manager. A carousel drag has to start below the line and while touches are
// allowed, so tests call waitForDragAllowed before dragging and run a few frames afterwards for
// the snap. The fatal assertions in the helpers end only the helper, not the test that called it.
class ShopTest : public FrontEndTest {
protected:
    void press(engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        // Half the content size is the centre in the button's own coordinates; the touch needs it
        // in world coordinates.
        const engine::Vec2 at = button->convertToWorldSpace(
            engine::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
        tap(at);
    }
    // Waits until a demonstration effect is over and the carousel may be dragged again.
    void waitForDragAllowed() {
        // Gives up after 600 frames, ten seconds at 60 frames a second, so a demonstration that
        // never ends fails the assertion below instead of hanging the test.
        for (int i = 0; i < 600 && !shop()->isTouchAllowed(); ++i) frames(1);
        ASSERT_TRUE(shop()->isTouchAllowed());
    }
    // Counts the cells that hold a brick. A cell is null while its brick is gone, so a count below
    // DEMO_ROWS times DEMO_COLS means the grid has gaps.
    int demoBrickCount() const {
        int count = 0;
        for (int r = 0; r < BuySkillLayer::DEMO_ROWS; ++r)
            for (int c = 0; c < BuySkillLayer::DEMO_COLS; ++c) count += shop()->getDemoBrick(r, c) != nullptr;
        return count;
    }
    // A height below LINE_Y, where a touch may start a drag of the carousel.
    static constexpr float CAROUSEL_Y = 300.0f;
};

TEST_F(ShopTest, OpensOnTheChosenSkillWithAFullDemonstrationGridAboveTheLine) {
    preparePlayer({.coins = 0, .chosenSkill = 3, .ownedSkills = {1, 3}});
    enterShop();
    ASSERT_NE(shop(), nullptr);
    // Icons count from 0 and skills from 1, so skill 3 is icon 2.
    EXPECT_EQ(middleIcon(), 2);
    EXPECT_EQ(shop()->getSelectedSkill(), 3);
    EXPECT_EQ(shop()->getDemoSkill(), 3);
    EXPECT_EQ(shop()->getNameLabel()->getString(), "Bomb");
    EXPECT_EQ(shop()->getPriceLabel()->getString(), "600");
    EXPECT_TRUE(shop()->getStartButton()->isVisible());
    EXPECT_FALSE(shop()->getBuyButton()->isVisible());
    // Bricks sized to four columns of the window, every cell filled, drawn above the line.
    EXPECT_FLOAT_EQ(Constant::BRICKWIDTH, 122.5f);
    EXPECT_EQ(demoBrickCount(), BuySkillLayer::DEMO_ROWS * BuySkillLayer::DEMO_COLS);
    EXPECT_GT(shop()->getDemoBrick(0, 0)->getPosition().y, BuySkillLayer::LINE_Y);
}

TEST_F(ShopTest, EntryOnSkillFiveDoesNotRestartItsDemonstration) {
    // Entering on skill 5: the set-up's demonstration is the only refill before the finger ends.
    struct Case {
        int chosen;
        // How often the grid is refilled during the entry. Skill 3 stands beside skill 5 to show
        // that the single refill is an exception for 5.
        size_t refills;
    };
    for (const Case& c : {Case{5, 1}, Case{3, 2}}) {
        preparePlayer({.chosenSkill = c.chosen, .ownedSkills = {1, c.chosen}});
        // From a screen without a demonstration of its own.
        enterWelcome();
        // Opened after the welcome screen has been entered, so only lines logged from the shop's
        // entry on are counted.
        engine::ScopedLogCapture log;
        enterShop();
        size_t refills = 0;
        // Each log line with this marker counts as one refill. The match is on the exact text, so
        // changing the log message changes the count.
        for (const std::string& line : log.lines()) refills += line.find("isChangeScene=======NOT_TRUE") != std::string::npos;
        EXPECT_EQ(refills, c.refills) << "chosen " << c.chosen;
        EXPECT_EQ(shop()->getDemoSkill(), c.chosen);
    }
}

TEST_F(ShopTest, DragOfHalfASpacingSnapsTheNearestIconWithinATenthAndDemonstratesIt) {
    preparePlayer({});
    enterShop();
    waitForDragAllowed();
    ASSERT_EQ(shop()->getDemoSkill(), 1);
    // Left by a little more than half a spacing: icon 1 is nearest the middle.
    drag(engine::Vec2(300, CAROUSEL_Y), -80.0f);
    frames(6); // 0.1 s
    EXPECT_EQ(middleIcon(), 1);
    // The snap puts the icon exactly on the middle, x 270, and not merely near where the finger
    // let go.
    EXPECT_NEAR(shop()->getSkillIcons()[1]->getPosition().x, 270.0f, 0.01f);
    EXPECT_EQ(shop()->getDemoSkill(), 2);
    EXPECT_EQ(shop()->getSelectedSkill(), 2);
    EXPECT_NEAR(shop()->getSkillIcons()[1]->getScale(), 0.8f, 1e-4f);

    // A release with the same icon still in the middle does not restart its demonstration.
    waitForDragAllowed();
    // The node itself is remembered: a restarted demonstration would put another guide in its
    // place, so the same pointer means that it went on undisturbed.
    engine::Node* guideBefore = shop()->getChildByTag(BuySkillLayer::GUIDE_TAG);
    // 30 is less than half a spacing, so icon 1 stays nearest the middle and snaps back.
    drag(engine::Vec2(300, CAROUSEL_Y), 30.0f);
    frames(6);
    EXPECT_EQ(middleIcon(), 1);
    EXPECT_EQ(shop()->getChildByTag(BuySkillLayer::GUIDE_TAG), guideBefore);
}

TEST_F(ShopTest, NoDragStartsAboveTheLineNorWhileADemonstrationEffectRuns) {
    // Random colours: the effect takes two seconds, during which the carousel stays put.
    preparePlayer({.chosenSkill = 4, .ownedSkills = {1, 4}});
    // Skill 4 opens with icon 3 in the middle, the index that must survive both refused drags.
    enterShop();
    waitForDragAllowed();
    drag(engine::Vec2(300, BuySkillLayer::LINE_Y + 1), -200.0f);
    frames(6);
    EXPECT_EQ(middleIcon(), 3);

    // The demonstration fires after the finger's slide; until the gaps close, no drag.
    for (int i = 0; i < 600 && shop()->isTouchAllowed(); ++i) frames(1);
    ASSERT_FALSE(shop()->isTouchAllowed());
    // The same drag as the one that succeeds at the end; only the moment differs, so the refusal
    // comes from the running effect and not from the length or place of the drag.
    drag(engine::Vec2(300, CAROUSEL_Y), -200.0f);
    frames(6);
    EXPECT_EQ(middleIcon(), 3);
    waitForDragAllowed();
    drag(engine::Vec2(300, CAROUSEL_Y), -200.0f);
    frames(6);
    EXPECT_NE(middleIcon(), 3);
}

TEST_F(ShopTest, DemonstrationCancelsThroughTheRulesBurstsAndRefillsForEverySkill) {
    for (int skill = 1; skill <= 8; ++skill) {
        preparePlayer({.chosenSkill = skill, .ownedSkills = {1, skill}});
        enterShop();
        ASSERT_EQ(shop()->getDemoSkill(), skill);
        // Finger, effect, settle: a few seconds; then the grid is whole again and the cycle repeats.
        bool changed = false;
        // Either sign will do within 240 frames, or four seconds: a gap in the grid, or blocked
        // touches. The second is needed for an effect that recolours bricks, as skill 4 does, and
        // need not leave a gap.
        for (int i = 0; i < 240 && !changed; ++i) {
            frames(1);
            changed = demoBrickCount() < BuySkillLayer::DEMO_ROWS * BuySkillLayer::DEMO_COLS ||
                      !shop()->isTouchAllowed();
        }
        EXPECT_TRUE(changed) << "skill " << skill << " did nothing on the grid";
        // Long enough for the effect to finish, so that touches are allowed again and the same
        // skill is still the one shown.
        seconds(5.0f);
        EXPECT_TRUE(shop()->isTouchAllowed()) << "skill " << skill;
        EXPECT_EQ(shop()->getDemoSkill(), skill);
        EXPECT_EQ(DataManager::getBuyScenInstance()->getCellAttrsByShot().count(1), 0u) << "skill " << skill;
    }
}

TEST_F(ShopTest, BuyingWithExactlyThePriceLeavesNoCoinsShowsStartAndChoosesTheSkill) {
    preparePlayer({.coins = 400});
    enterShop();
    waitForDragAllowed();
    drag(engine::Vec2(300, CAROUSEL_Y), -150.0f); // to skill 2, price 400
    frames(6);
    ASSERT_EQ(shop()->getSelectedSkill(), 2);
    ASSERT_TRUE(shop()->getBuyButton()->isVisible());
    // Coins equal to the price are enough: 400 against 400 gives the normal picture, while 350
    // would give the grey one.
    EXPECT_EQ(shop()->getBuyButton()->getNormalTextureName(), "btn.png");
    press(shop()->getBuyButton());
    EXPECT_EQ(UserDataManager::getInstance()->getUserCoin(), 0);
    EXPECT_EQ(Constant::sType, 2);
    std::vector<int> owned;
    UserDataManager::getInstance()->getBuiedSkillIndex(owned);
    EXPECT_EQ(owned, (std::vector<int>{1, 2}));
    EXPECT_EQ(UserDataManager::getInstance()->getUserSkillIndex(), 2);
    // Coins, ownership and the chosen skill change within the press. The buttons and the coin
    // label are looked at only after a frame has run.
    frames(1);
    EXPECT_TRUE(shop()->getStartButton()->isVisible());
    EXPECT_FALSE(shop()->getBuyButton()->isVisible());
    EXPECT_EQ(shop()->getCoinLabel()->getScore(), 0);
    EXPECT_EQ(shop()->getChildByTag(BuySkillLayer::POPUP_TAG), nullptr);
}

TEST_F(ShopTest, ADoubleTapOrASecondFingerPaysForTheSkillOnce) {
    // 1,000 coins, skill 2 at 400: one purchase leaves 600, however the presses come.
    enum class Presses { DoubleTapInOneFrame,
                         // Both fingers are down on the button before either lifts, so the second
                         // release comes from a press that began before the purchase.
                         SecondFingerDownFirst,
                         // The second press begins only after the first release has bought the
                         // skill, but before a frame has run.
                         SecondFingerAfterTheFirstLifts };
    for (Presses presses : {Presses::DoubleTapInOneFrame, Presses::SecondFingerDownFirst,
                            Presses::SecondFingerAfterTheFirstLifts}) {
        SCOPED_TRACE(static_cast<int>(presses));
        preparePlayer({.coins = 1000});
        enterShop();
        waitForDragAllowed();
        drag(engine::Vec2(300, CAROUSEL_Y), -150.0f);
        frames(6);
        ASSERT_EQ(shop()->getSelectedSkill(), 2);
        // The button and its centre are taken once, before the first press, so later touches land
        // on the same spot even if the purchase changes the button.
        engine::ui::Button* buy = shop()->getBuyButton();
        const engine::Vec2 at =
            buy->convertToWorldSpace(engine::Vec2(buy->getContentSize().width / 2, buy->getContentSize().height / 2));
        // Touches go straight to the dispatcher, so no frame runs between them. The second payment
        // has to be stopped by the purchase itself, not by an update in a later frame. The first
        // argument tells the fingers apart.
        engine::EventDispatcher* touches = engine::Director::getInstance()->getEventDispatcher();
        switch (presses) {
        case Presses::DoubleTapInOneFrame:
            for (int tapCount = 0; tapCount < 2; ++tapCount) {
                touches->dispatchTouchBegan(0, at);
                touches->dispatchTouchEnded(0, at);
            }
            break;
        case Presses::SecondFingerDownFirst:
            touches->dispatchTouchBegan(0, at);
            touches->dispatchTouchBegan(1, at);
            touches->dispatchTouchEnded(0, at);
            touches->dispatchTouchEnded(1, at);
            break;
        case Presses::SecondFingerAfterTheFirstLifts:
            touches->dispatchTouchBegan(0, at);
            touches->dispatchTouchEnded(0, at);
            touches->dispatchTouchBegan(1, at);
            touches->dispatchTouchEnded(1, at);
            break;
        }
        frames(2);
        // 1,000 less 400 is 600; paying twice would leave 200.
        EXPECT_EQ(UserDataManager::getInstance()->getUserCoin(), 600);
        std::vector<int> owned;
        UserDataManager::getInstance()->getBuiedSkillIndex(owned);
        EXPECT_EQ(owned, (std::vector<int>{1, 2}));
        // The skill is owned now, so the buy button has to give way whichever order the touches
        // came in.
        EXPECT_FALSE(shop()->getBuyButton()->isVisible());
    }
}

// The counterpart of the double-tap test: whatever stops a second payment must not outlast the
// selection. 2,000 coins less 400 leave 1,600, and less 600 leave 1,000.
TEST_F(ShopTest, AfterAPurchaseTheButtonBuysTheNextSkillSelected) {
    preparePlayer({.coins = 2000});
    enterShop();
    waitForDragAllowed();
    drag(engine::Vec2(300, CAROUSEL_Y), -150.0f); // skill 2, 400
    frames(6);
    press(shop()->getBuyButton());
    frames(2);
    ASSERT_EQ(UserDataManager::getInstance()->getUserCoin(), 1600);
    // A demonstration may be running again after the purchase, and a drag during its effect would
    // be ignored.
    waitForDragAllowed();
    drag(engine::Vec2(300, CAROUSEL_Y), -150.0f); // skill 3, 600
    frames(6);
    ASSERT_EQ(shop()->getSelectedSkill(), 3);
    ASSERT_TRUE(shop()->getBuyButton()->isVisible());
    press(shop()->getBuyButton());
    EXPECT_EQ(UserDataManager::getInstance()->getUserCoin(), 1000);
    std::vector<int> owned;
    UserDataManager::getInstance()->getBuiedSkillIndex(owned);
    EXPECT_EQ(owned, (std::vector<int>{1, 2, 3}));
}

TEST_F(ShopTest, ShortOfCoinsTheGreyButtonOpensThePopUpWithTheMissingAmount) {
    preparePlayer({.coins = 350});
    enterShop();
    waitForDragAllowed();
    drag(engine::Vec2(300, CAROUSEL_Y), -150.0f); // skill 2 costs 400
    frames(6);
    EXPECT_EQ(shop()->getBuyButton()->getNormalTextureName(), "graybtn.png");
    EXPECT_EQ(shop()->getBuyButton()->getPressedTextureName(), "graybtnp.png");
    press(shop()->getBuyButton());
    // A quarter of a second, after which the pop-up has reached its full scale of 1.
    frames(15);
    engine::Node* popup = shop()->getChildByTag(BuySkillLayer::POPUP_TAG);
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->getScale(), 1.0f);
    bool saysMissing = false;
    // Only direct children of the pop-up are searched, so the message label has to hang on the
    // pop-up node itself. The 50 is the price of 400 less the 350 coins held.
    for (engine::Node* child : popup->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) saysMissing |= label->getString() == "NEED 50 COIN CAN BUY";
    EXPECT_TRUE(saysMissing);
    EXPECT_EQ(UserDataManager::getInstance()->getUserCoin(), 350);

    // Inside the pop-up it stays; outside it closes; and the touch that closes it drags nothing.
    tap(engine::Vec2(270, 480));
    frames(15);
    EXPECT_EQ(shop()->getChildByTag(BuySkillLayer::POPUP_TAG), popup);
    // The box is copied while the pop-up is still open, because the touch that uses it closes the
    // pop-up.
    const engine::Rect box = popup->getBoundingBox();
    drag(engine::Vec2(box.getMidX(), box.getMaxY() + 20), -150.0f);
    frames(15);
    EXPECT_EQ(shop()->getChildByTag(BuySkillLayer::POPUP_TAG), nullptr);
    EXPECT_EQ(shop()->getSelectedSkill(), 2);
}

TEST_F(ShopTest, StartWithAnOwnedSkillStoresItAndPlaysWithSceneTypeOne) {
    preparePlayer({.chosenSkill = 1, .ownedSkills = {1, 2}});
    enterShop();
    waitForDragAllowed();
    drag(engine::Vec2(300, CAROUSEL_Y), -150.0f);
    frames(6);
    ASSERT_EQ(shop()->getSelectedSkill(), 2);
    ASSERT_TRUE(shop()->getStartButton()->isVisible());
    // Taken before the press, which switches screens, and read before the fade is run, while the
    // shop is still on its way out.
    BuySkillLayer* leavingShop = shop();
    press(shop()->getStartButton());
    EXPECT_TRUE(leavingShop->isLeaving());
    EXPECT_EQ(UserDataManager::getInstance()->getUserSkillIndex(), 2);
    EXPECT_EQ(Constant::sType, 2);
    EXPECT_EQ(SceneManager::getInstance()->getSceneType(), SceneManager::SCENE_GAME);
    // The next type is set along with the current one; it is the value toSpecifiedScene follows.
    EXPECT_EQ(SceneManager::getInstance()->getNextSceneType(), SceneManager::SCENE_GAME);
    // The game scene is built during the press, though it runs only after the fade.
    ASSERT_NE(GameScene::getCurrent(), nullptr);
    frames(FADE_FRAMES);
    EXPECT_EQ(director()->getRunningScene(), GameScene::getCurrent());
}

TEST_F(ShopTest, LeavingStopsTheDemonstrationSoTheNextScreenKeepsItsRandomSequence) {
    // The random skill draws random numbers when it fires; leave while its finger slides.
    preparePlayer({.chosenSkill = 2, .ownedSkills = {1, 2}});
    enterShop();
    seconds(2.5f); // into the next cycle's finger slide
    // The guide on screen shows that the finger is still sliding, so the random skill has not
    // fired yet in this cycle.
    ASSERT_NE(shop()->getChildByTag(BuySkillLayer::GUIDE_TAG), nullptr);
    BuySkillLayer* leavingShop = shop();
    press(shop()->getHomeButton());
    EXPECT_TRUE(leavingShop->isLeaving());
    frames(FADE_FRAMES);
    // The welcome screen restarted the sequence; nothing of the shop drew from it since.
    const int next = gameRand();
    // Reseeding with 0 gives the first number of the welcome screen's sequence. It equals the
    // number just drawn only if nothing took one in between; a single draw by the shop during the
    // fade would have moved the sequence on.
    gameSrand(0);
    EXPECT_EQ(next, gameRand());
}

TEST_F(ShopTest, HomeGoesBackToTheWelcomeScreen) {
    preparePlayer({});
    enterShop();
    press(shop()->getHomeButton());
    // The type is recorded within the press, so no fade has to be run before reading it.
    EXPECT_EQ(SceneManager::getInstance()->getSceneType(), SceneManager::SCENE_WELCOME);
    EXPECT_EQ(played("click.mp3"), 1);
}

TEST_F(ShopTest, TheSkillIsNamedInThePlayersLanguage) {
    struct Case {
        const char* language;
        int skill;
        const char* name;
    };
    for (const Case& c : {Case{"en", 3, "Bomb"}, Case{"cn", 3, "炸弹"}, Case{"cn", 8, "大爆炸"}}) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.skill));
        // Set before the shop is entered, so the name label is built in that language; each pass
        // has its own scope.
        testsupport::ScopedGameLanguage language(c.language);
        preparePlayer({.coins = 0, .chosenSkill = c.skill, .ownedSkills = {1, c.skill}});
        enterShop();
        ASSERT_NE(shop(), nullptr);
        EXPECT_EQ(shop()->getNameLabel()->getString(), c.name);
    }
}

TEST_F(ShopTest, TheCoinPopUpSaysTheMissingCoinsInThePlayersLanguage) {
    for (const auto& [language, message] :
         {std::pair{"en", "NEED 50 COIN CAN BUY"}, std::pair{"cn", "还需 50 金币才能购买"}}) {
        SCOPED_TRACE(language);
        testsupport::ScopedGameLanguage scoped(language);
        preparePlayer({.coins = 350});
        enterShop();
        waitForDragAllowed();
        drag(engine::Vec2(300, CAROUSEL_Y), -150.0f); // skill 2 costs 400
        frames(6);
        press(shop()->getBuyButton());
        frames(15);
        engine::Node* popup = shop()->getChildByTag(BuySkillLayer::POPUP_TAG);
        ASSERT_NE(popup, nullptr);
        // Collects the text of every label directly on the pop-up. Comparing the whole list with
        // one message also fails on a second label, such as a leftover in the other language.
        std::vector<std::string> words;
        for (engine::Node* child : popup->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) words.push_back(label->getString());
        EXPECT_EQ(words, std::vector<std::string>{message});
    }
}

} // namespace
} // namespace apptest
