// Orders of events a player and a phone can make that a plain game never sees: two fingers at
// once, a pause while a shot is in the air, the energy bar filling after the loss, a swipe
// during a chain with the skill guide open, and the advert question at the start of a game.
#include "GameSceneFixture.h"

#include "manager/ScoreManager.h"
#include "manager/UserDataManager.h"
#include "newbieguide/NewbieGuideManager.h"
#include "platform/JavaHost.h"
#include "scene/EnergyBar.h"
#include "scene/GameLayer.h"
#include "scene/GameOverLayer.h"
#include "scene/GameScene.h"
#include "scene/GameScoreLayer.h"
#include "scene/GameSkillLayer.h"
#include "scene/MyLabel.h"
#include "data/Constant.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"

#include <string>
#include <vector>

namespace scenetest {
namespace {

class EventOrderTest : public GameSceneTest {
protected:
    engine::EventDispatcher* touches() const { return director()->getEventDispatcher(); }

    // Fills the energy bar past the chosen skill's cost and waits until it counts as full.
    void fillEnergyBar() {
        EnergyBar* bar = skillLayer()->getEnergyBar();
        ASSERT_NE(bar, nullptr);
        bar->setAimIntegral(bar->getCostEnergy() + 10);
        for (int i = 0; i < 60 * 60 && !bar->getFull(); ++i) frames(1);
        ASSERT_TRUE(bar->getFull());
    }

    // Sinks the grid fast until the game is lost.
    void loseTheGame() {
        for (int i = 0; i < 60 * 120 && !layer()->isGameOver(); ++i) {
            Constant::FALL_SPEED = 2000.0f;
            frames(1);
        }
        ASSERT_TRUE(layer()->isGameOver());
    }
};

TEST_F(EventOrderTest, ASecondFingerLandingWhileTheFirstIsDownLeavesTheFirstFingersStartAlone) {
    startGame({.chosenSkill = 5}); // the column skill
    fillEnergyBar();
    const float x = columnCentreX(1);
    // The first finger swipes up its column; a second lands higher up while it is down.
    touches()->dispatchTouchBegan(1, engine::Vec2(x, 200));
    frames(1);
    touches()->dispatchTouchBegan(2, engine::Vec2(x, 700));
    frames(1);
    touches()->dispatchTouchEnded(1, engine::Vec2(x, 400));
    frames(1);
    // The first finger's lift is its own swipe: the skill fires, nothing is shot.
    EXPECT_FALSE(skillLayer()->getEnergyBar()->getFull());
    EXPECT_EQ(played("shoot.mp3"), 0);
    touches()->dispatchTouchEnded(2, engine::Vec2(x, 700));
    frames(1);
}

TEST_F(EventOrderTest, AShotInFlightWhenTheGameIsPausedLandsOnlyAfterTheGameResumes) {
    startGame();
    loadGrid({"0 1 2 3"});
    setShootColor(0);
    const int row = lowestBrickRow();
    tapColumn(0);
    ASSERT_EQ(played("shoot.mp3"), 1);
    ASSERT_EQ(ScoreManager::getInstance()->getScore(), 0) << "the shot must still be in the air";
    scoreLayer()->setPauseFlag(true);
    seconds(2);
    EXPECT_EQ(ScoreManager::getInstance()->getScore(), 0);
    EXPECT_EQ(rowText(row), "0 1 2 3");
    EXPECT_FALSE(dm()->isCancelling());

    scoreLayer()->setPauseFlag(false);
    seconds(1);
    EXPECT_EQ(ScoreManager::getInstance()->getScore(), 40);
}

TEST_F(EventOrderTest, APauseDuringAChainHoldsTheChainUntilTheGameResumes) {
    startGame();
    loadTwoStepChain();
    tapColumn(1);
    for (int waited = 0; ScoreManager::getInstance()->getScore() < 40 && waited < 60; ++waited) frames(1);
    ASSERT_EQ(ScoreManager::getInstance()->getScore(), 40);
    ASSERT_TRUE(dm()->isCancelling());
    scoreLayer()->setPauseFlag(true);
    seconds(2);
    EXPECT_EQ(ScoreManager::getInstance()->getScore(), 40);
    EXPECT_TRUE(dm()->isCancelling());
    scoreLayer()->setPauseFlag(false);
    seconds(2);
    EXPECT_EQ(ScoreManager::getInstance()->getScore(), 100);
}

TEST_F(EventOrderTest, TheSkillGuideNeverOpensOverTheEndOfTheGameAndWaitsForTheNextGame) {
    startGame({.chosenSkill = 5, .skillGuidePending = true});
    loseTheGame();
    frames(2);
    ASSERT_NE(scene()->getChildByTag(GameOverLayer::TAG), nullptr);
    fillEnergyBar();
    NewbieGuideManager* guide = NewbieGuideManager::getInstance();
    EXPECT_FALSE(guide->isGuiding());
    EXPECT_EQ(scene()->getChildByTag(NewbieGuideManager::SKILL_GUIDE_TAG), nullptr);
    // Still pending: the next game shows it.
    EXPECT_TRUE(UserDataManager::getInstance()->isGuideUseSkill());
}

TEST_F(EventOrderTest, AnUpwardSwipeDuringAChainKeepsTheSkillGuideOpenAndTheNextOneFiresTheSkill) {
    startGame({.chosenSkill = 5, .skillGuidePending = true});
    fillEnergyBar();
    NewbieGuideManager* guide = NewbieGuideManager::getInstance();
    ASSERT_EQ(guide->getCurrentGuide(), NewbieGuideManager::GUIDE_USE_SKILL);
    const float x = columnCentreX(1);
    // A chain is being shown.
    dm()->setCancelling(true);
    swipe(engine::Vec2(x, 300), engine::Vec2(x, 400));
    EXPECT_EQ(guide->getCurrentGuide(), NewbieGuideManager::GUIDE_USE_SKILL);
    EXPECT_TRUE(skillLayer()->getEnergyBar()->getFull());
    // The chain is over: the guide's swipe fires the skill.
    dm()->setCancelling(false);
    swipe(engine::Vec2(x, 300), engine::Vec2(x, 400));
    EXPECT_FALSE(guide->isGuiding());
    EXPECT_FALSE(skillLayer()->getEnergyBar()->getFull());
    EXPECT_EQ(played("shoot.mp3"), 0);
}

TEST_F(EventOrderTest, ThePauseHoldsTheCountingLabelsAndTheEnergyBarWhereTheyStand) {
    startGame({.chosenSkill = 5});
    MyLabel* score = scoreLayer()->getScoreLabel();
    MyLabel* coins = scoreLayer()->getCoinLabel();
    EnergyBar* bar = skillLayer()->getEnergyBar();
    ASSERT_NE(score, nullptr);
    ASSERT_NE(coins, nullptr);
    // The strip's labels count towards the rules' score and the stored coins.
    ScoreManager::getInstance()->addScore(5000);
    ScoreManager::getInstance()->addCoin(900);
    bar->setAimIntegral(bar->getCostEnergy());
    frames(20);
    ASSERT_NE(score->getString(), std::to_string(ScoreManager::getInstance()->getScore())) << "still counting";
    scoreLayer()->setPauseFlag(true);
    const std::string scoreShown = score->getString();
    const std::string coinsShown = coins->getString();
    const int energyShown = bar->getShownIntegral();
    seconds(3);
    EXPECT_EQ(score->getString(), scoreShown);
    EXPECT_EQ(coins->getString(), coinsShown);
    EXPECT_EQ(bar->getShownIntegral(), energyShown);
    // Resumed, they count on to where they were going.
    scoreLayer()->setPauseFlag(false);
    seconds(20);
    EXPECT_EQ(score->getString(), std::to_string(ScoreManager::getInstance()->getScore()));
    EXPECT_EQ(coins->getString(), std::to_string(ScoreManager::getInstance()->getCoin()));
    EXPECT_EQ(bar->getShownIntegral(), bar->getCostEnergy());
}

// The skills whose steps are timed on the skill bar: the colour storm changes the colours a
// second after it fires and frees the grid a second later; the bombs fly to their bricks first.
TEST_F(EventOrderTest, APauseHoldsATimedSkillUntilTheGameResumes) {
    struct TimedSkill {
        const char* name;
        void (GameSkillLayer::*fire)(DataManager*, bool);
        bool changesColours;
    };
    const TimedSkill skills[] = {{"colour storm", &GameSkillLayer::doRandomColor, true},
                                 {"bomb rain", &GameSkillLayer::doAddBomb, false}};
    for (const TimedSkill& skill : skills) {
        SCOPED_TRACE(skill.name);
        startGame({.chosenSkill = 4});
        loadGrid({"3 4 5 6", "1 2 1 2", "4 3 2 1"});
        const auto colours = [this] {
            std::string text;
            BrickGrid& grid = dm()->getBrickActualData();
            for (int r = 0; r < dm()->getRowCount(); ++r) {
                for (int c = 0; c < dm()->getColCount(); ++c) text += std::to_string(grid[r][c]->getColorIndex()) + " ";
            }
            return text;
        };
        const std::string before = colours();
        (skillLayer()->*skill.fire)(dm(), false);
        ASSERT_TRUE(dm()->isCancelling());
        scoreLayer()->setPauseFlag(true);
        seconds(3);
        EXPECT_TRUE(dm()->isCancelling()) << "the skill freed the grid under the pause overlay";
        if (skill.changesColours) {
            EXPECT_EQ(colours(), before) << "the colours changed under the pause overlay";
        }
        scoreLayer()->setPauseFlag(false);
        seconds(3);
        EXPECT_FALSE(dm()->isCancelling());
        if (skill.changesColours) {
            EXPECT_NE(colours(), before);
        }
    }
}

TEST_F(EventOrderTest, ASkillSwipeEndingRightOfTheGridAimsAtTheLastColumn) {
    startGame({.chosenSkill = 5}); // the column skill
    fillEnergyBar();
    const int last = dm()->getColCount() - 1;
    const float x = columnCentreX(last);
    // Up and out to the screen's right edge, which lies past the last column's pitch (the
    // fixture turns an engine assertion line into a failure).
    const float edge = director()->getVisibleSize().width;
    ASSERT_EQ(dm()->calCol(edge), dm()->getColCount());
    swipe(engine::Vec2(x, 300), engine::Vec2(edge, 420));
    EXPECT_FALSE(skillLayer()->getEnergyBar()->getFull()) << "the column skill fires";
    EXPECT_EQ(played("shoot.mp3"), 0);
}

// Writes down the names of the host's methods the game calls.
class MethodNames : public IJavaHost {
public:
    MethodNames() { setJavaHost(this); }
    ~MethodNames() override { setJavaHost(nullptr); }
    MethodNames(const MethodNames&) = delete;
    MethodNames& operator=(const MethodNames&) = delete;
    bool callStatic(const JavaMethod& method, const std::vector<JavaValue>&, JavaValue&) override {
        names.push_back(method.name);
        return true;
    }
    std::vector<std::string> names;
};

TEST_F(EventOrderTest, EveryGameAsksAtItsStartWhetherAnAdvertCanBeShown) {
    MethodNames host;
    startGame();
    int asked = 0;
    for (const std::string& name : host.names) asked += name == "addVedioAdsCanShow" ? 1 : 0;
    EXPECT_EQ(asked, 1);
}

} // namespace
} // namespace scenetest
