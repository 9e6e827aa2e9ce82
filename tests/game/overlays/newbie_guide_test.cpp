/*
 * Opens each guide over a running game and checks which touches close it, both through real taps
 * and by handing start and end points straight to the guide manager. The manager is a singleton
 * that outlives scenes, so the tests also cover a guide left open when its scene is replaced.
 * Whether a guide is still due is kept in the player's data and cleared on opening, not on
 * completion, which is why a later game with the same data shows none.
 */
#include "support/AssertionLines.h"
// The two newbie guides: where they sit, which touches complete them, that the game waits
// while one is open and that each is shown once.
#include "OverlayFixture.h"

#include "data/Constant.h"
#include "manager/DataManager.h"
#include "manager/SceneManager.h"
#include "manager/UserDataManager.h"
#include "newbieguide/NewbieGuideManager.h"
#include "scene/GameScene.h"
#include "scene/GameScoreLayer.h"

#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

namespace overlaytest {
namespace {

class NewbieGuideTest : public OverlayTest {
protected:
    NewbieGuideManager* guide() { return NewbieGuideManager::getInstance(); }
    // The left edges of columns 1 and 2 on the screen.
    float x1() { return dm()->calPosition(0, 1, false, false).x; }
    float x2() { return dm()->calPosition(0, 2, false, false).x; }
};

// Goes through the whole life of the guide: it opens with the game, blocks the pause button and
// the fall, ignores columns 0 and 2, and ends with the tap on column 1. That same tap also fires
// the shot, so the player does not have to tap twice.
TEST_F(NewbieGuideTest, TheFirstGameWaitsForAShotIntoColumnOne) {
    startGame({.shootGuidePending = true});
    ASSERT_TRUE(guide()->isGuiding());
    EXPECT_EQ(guide()->getCurrentGuide(), NewbieGuideManager::GUIDE_SHOOT_BRICK);
    EXPECT_NE(scene()->getChildByTag(NewbieGuideManager::SHOOT_GUIDE_TAG), nullptr);
    EXPECT_FALSE(scoreLayer()->getPauseButton()->isTouchEnabled());
    EXPECT_FALSE(UserDataManager::getInstance()->isGuideShootBrick()) << "cleared when it opens";

    // The grid keeps still, and taps outside column 1 are swallowed.
    const float fall = dm()->getFallDis();
    const int shots = played("shoot.mp3");
    tapColumn(0);
    tapColumn(2);
    seconds(1);
    EXPECT_EQ(dm()->getFallDis(), fall);
    EXPECT_EQ(played("shoot.mp3"), shots);
    EXPECT_TRUE(guide()->isGuiding());

    // The guided tap completes the guide and shoots.
    tapColumn(1);
    EXPECT_FALSE(guide()->isGuiding());
    EXPECT_EQ(scene()->getChildByTag(NewbieGuideManager::SHOOT_GUIDE_TAG), nullptr);
    EXPECT_TRUE(scoreLayer()->getPauseButton()->isTouchEnabled());
    EXPECT_EQ(played("shoot.mp3"), shots + 1);
    seconds(1);
    EXPECT_GT(dm()->getFallDis(), fall);
}

TEST_F(NewbieGuideTest, TheShootingGuideTakesColumnOneEdgesIncluded) {
    startGame({.shootGuidePending = true});
    struct Case {
        float x;
        bool completes;
    };
    // Both edges count as inside, and one point beyond either is refused.
    const Case cases[] = {{x1() - 1, false}, {x1(), true}, {x2(), true}, {x2() + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // A completed guide closes, so it is opened again for the next case. The second case
        // completes it, for example, and the third needs a new one.
        if (!guide()->isGuiding()) guide()->openGuide(NewbieGuideManager::GUIDE_SHOOT_BRICK, scene());
        // The same point for start and end makes this a tap.
        EXPECT_EQ(guide()->touchEvent(engine::Vec2(c.x, 300), engine::Vec2(c.x, 300)), c.completes);
        EXPECT_EQ(guide()->isGuiding(), !c.completes);
    }
}

// A rise from 300 to 320 is exactly twenty points and is refused; 321 is enough. The end point
// must be inside the column too, so the third swipe fails although it rises by 100. Refused swipes
// leave the guide open for the next try.
TEST_F(NewbieGuideTest, TheSkillGuideWantsAnUpwardSwipeOfMoreThanTwentyPoints) {
    startGame();
    guide()->openGuide(NewbieGuideManager::GUIDE_USE_SKILL, scene());
    EXPECT_NE(scene()->getChildByTag(NewbieGuideManager::SKILL_GUIDE_TAG), nullptr);
    EXPECT_FALSE(UserDataManager::getInstance()->isGuideUseSkill());
    const float x = (x1() + x2()) / 2;
    EXPECT_FALSE(guide()->touchEvent(engine::Vec2(x, 300), engine::Vec2(x, 320)));
    EXPECT_FALSE(guide()->touchEvent(engine::Vec2(x, 300), engine::Vec2(x, 200))) << "downwards";
    EXPECT_FALSE(guide()->touchEvent(engine::Vec2(x, 300), engine::Vec2(x2() + 10, 400))) << "column 2";
    EXPECT_TRUE(guide()->isGuiding());
    EXPECT_TRUE(guide()->touchEvent(engine::Vec2(x, 300), engine::Vec2(x, 321)));
    EXPECT_FALSE(guide()->isGuiding());
    EXPECT_EQ(scene()->getChildByTag(NewbieGuideManager::SKILL_GUIDE_TAG), nullptr);
}

TEST_F(NewbieGuideTest, TheSecondGameHasNoShootingGuide) {
    startGame({.shootGuidePending = true});
    tapColumn(1);
    ASSERT_FALSE(guide()->isGuiding());
    // A new game from the same player store.
    SceneManager::getInstance()->toGameScene();
    seconds(1);
    EXPECT_FALSE(guide()->isGuiding());
    EXPECT_EQ(scene()->getChildByTag(NewbieGuideManager::SHOOT_GUIDE_TAG), nullptr);
}

// Without this release the manager would go on guiding for a scene that no longer exists.
TEST_F(NewbieGuideTest, AGuideWhoseSceneWentAwayNoLongerHoldsTheNextGame) {
    startGame({.shootGuidePending = true});
    ASSERT_TRUE(guide()->isGuiding());
    director()->replaceScene(engine::Scene::create());
    seconds(0.2f);
    EXPECT_FALSE(guide()->isGuiding());
}

TEST_F(NewbieGuideTest, AnUnknownGuideOnlyWritesTheAssertionLine) {
    startGame();
    // The capture and the expected assertion are set up before the call, so that they are in place
    // when the line is written.
    engine::ScopedLogCapture log;
    testsupport::ExpectAssertionLines expected;
    guide()->openGuide(7, scene());
    EXPECT_TRUE(log.contains("openGuide"));
    EXPECT_FALSE(guide()->isGuiding());
}

} // namespace
} // namespace overlaytest
