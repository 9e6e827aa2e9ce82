// Going to the background and coming back: a game in play is paused (its overlay waits for
// the player), a lost game and the other scenes are left alone, the frame loop and the music
// stop and start again.
#include "FrontEndFixture.h"

#include "AppDelegate.h"
#include "autoplay/ReplayRecorder.h"
#include "data/Constant.h"
#include "manager/SceneManager.h"
#include "newbieguide/NewbieGuideManager.h"
#include "scene/GameLayer.h"
#include "scene/GameScene.h"
#include "scene/EnergyBar.h"
#include "scene/GameScoreLayer.h"
#include "scene/GameSkillLayer.h"
#include "scene/MyLabel.h"

namespace apptest {
namespace {

class BackgroundTest : public FrontEndTest {
protected:
    // A new player's start press, and the app sent away and back in that same frame, before the
    // new game's scene is on screen; then the fade, which leaves the new game paused.
    void startGameAwayInTheFrameOfThePress() {
        preparePlayer({});
        enterWelcome();
        SceneManager::getInstance()->toGameScene();
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        frames(static_cast<int>(FADE_FRAMES));
        ASSERT_NE(layer(), nullptr);
        ASSERT_TRUE(scoreLayer()->isPauseFlag());
    }

    AppDelegate app; // the hooks only; the test sets the engine up itself
};

TEST_F(BackgroundTest, AGameInPlayIsPausedAndStaysPausedWhenTheAppReturns) {
    startGame();
    ASSERT_FALSE(scoreLayer()->isPauseFlag());
    app.applicationDidEnterBackground();
    EXPECT_TRUE(scoreLayer()->isPauseFlag());
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_TRUE(audio().isMusicPaused());

    app.applicationWillEnterForeground();
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_FALSE(audio().isMusicPaused());
    frames(30);
    EXPECT_TRUE(scoreLayer()->isPauseFlag());
    EXPECT_NE(scene()->getChildByTag(GameScoreLayer::PAUSE_OVERLAY_TAG), nullptr);
}

// The checker must pause the game where the phone did, and know that the clock ran on there.
TEST_F(BackgroundTest, TheTripAwayIsInTheRecordingOfTheGameInPlay) {
    startGame();
    ReplayRecorder recorder;
    recorder.start(readPlayerRecord(), 1'700'000'000.0, 1.0f / 60.0f);
    frames(10);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    frames(5);
    recorder.stop();
    const std::vector<ReplayHostEvent>& events = recorder.replay().hostEvents;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, ReplayHostEvent::BACKGROUND);
    EXPECT_EQ(events[1].kind, ReplayHostEvent::FOREGROUND);
    EXPECT_EQ(events[0].frame, 10);
    EXPECT_EQ(events[1].frame, 10);
}

TEST_F(BackgroundTest, ALostGameIsNotTouched) {
    startGame();
    // Sink the grid to the dead line.
    for (int i = 0; i < 60 * 120 && !layer()->isGameOver(); ++i) {
        Constant::FALL_SPEED = 2000.0f;
        frames(1);
    }
    ASSERT_TRUE(layer()->isGameOver());
    const bool pausedBefore = scoreLayer()->isPauseFlag();
    app.applicationDidEnterBackground();
    EXPECT_EQ(scoreLayer()->isPauseFlag(), pausedBefore);
    EXPECT_FALSE(director()->isAnimating());
    app.applicationWillEnterForeground();
}

TEST_F(BackgroundTest, OnOtherScenesOnlyTheFrameLoopAndTheMusicStop) {
    startGame();
    SceneManager::getInstance()->toWelcomeScene();
    frames(FADE_FRAMES);
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_TRUE(audio().isMusicPaused());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director()->isAnimating());
}

TEST_F(BackgroundTest, GoingToTheBackgroundInTheFrameOfTheStartPressLeavesTheNewGamePaused) {
    // The start press has made the new game; its scene is not on screen before the next frame.
    ASSERT_NO_FATAL_FAILURE(startGameAwayInTheFrameOfThePress());
    EXPECT_NE(scene()->getChildByTag(GameScoreLayer::PAUSE_OVERLAY_TAG), nullptr);
    EXPECT_TRUE(layer()->isPaused());
    const float sunk = dm()->getFallDis();
    frames(60);
    EXPECT_EQ(dm()->getFallDis(), sunk);
}

TEST_F(BackgroundTest, AGamePausedBeforeItCameOnScreenKeepsItsEnergyBarAndCountingLabelsStill) {
    // The new game's energy bar counts up to its starting energy; entering the stage must not
    // set it (or the score and coin labels) going under the pause overlay.
    ASSERT_NO_FATAL_FAILURE(startGameAwayInTheFrameOfThePress());
    EnergyBar* bar = scene()->getSkillLayer()->getEnergyBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isPaused());
    EXPECT_TRUE(scoreLayer()->getScoreLabel()->isPaused());
    EXPECT_TRUE(scoreLayer()->getCoinLabel()->isPaused());
    const int shown = bar->getShownIntegral();
    frames(60);
    EXPECT_EQ(bar->getShownIntegral(), shown);
}

TEST_F(BackgroundTest, GoingToTheBackgroundDuringANewbieGuideLeavesTheGuideTheOnePanel) {
    startGame({.shootGuidePending = true});
    NewbieGuideManager* guide = NewbieGuideManager::getInstance();
    for (int i = 0; i < 60 * 5 && !guide->isGuiding(); ++i) frames(1);
    ASSERT_EQ(guide->getCurrentGuide(), NewbieGuideManager::GUIDE_SHOOT_BRICK);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    frames(30);
    // No pause overlay over the guide the player must follow; the game still waits on it.
    EXPECT_EQ(scene()->getChildByTag(GameScoreLayer::PAUSE_OVERLAY_TAG), nullptr);
    EXPECT_FALSE(scoreLayer()->isPauseFlag());
    EXPECT_EQ(guide->getCurrentGuide(), NewbieGuideManager::GUIDE_SHOOT_BRICK);
    EXPECT_NE(scene()->getChildByTag(NewbieGuideManager::SHOOT_GUIDE_TAG), nullptr);
}

} // namespace
} // namespace apptest
