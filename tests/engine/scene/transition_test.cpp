// Scene switches through the fade: hook order, what is drawn when, the colour layer, and a
// second switch asked for while a fade runs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/EngineTest.h"
#include "support/JournalScene.h"
#include "engine/core/FrameDrawer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionFade.h"

namespace {

using namespace engine;
using enginetest::EngineTest;

using enginetest::JournalScene;

// Visits the running scene as the rendering layer does and reports which scenes drew.
class VisitingDrawer : public FrameDrawer {
public:
    // The renderer passed on is null, so these visits produce no picture; the tests only look at
    // each scene's drawn flag afterwards.
    void drawFrame(Scene* runningScene) override {
        if (runningScene != nullptr) runningScene->visit(nullptr, AffineTransform::IDENTITY, false);
    }
};

class TransitionTest : public EngineTest {
protected:
    // The director outlives the fixture, so it must let go of the drawer, a member, before that is
    // destroyed.
    void TearDown() override {
        director()->setFrameDrawer(nullptr);
        EngineTest::TearDown();
    }
    // The scenes write their hooks here through a pointer. As a member it outlives TearDown, so
    // scenes destroyed there can still write to it.
    std::vector<std::string> journal;
    VisitingDrawer drawer;
};

TEST_F(TransitionTest, AFadeEntersTheNewSceneFirstAndTakesTheOldOneDownAtTheEnd) {
    JournalScene* oldScene = JournalScene::create(&journal, "old");
    director()->runWithScene(oldScene);
    JournalScene* newScene = JournalScene::create(&journal, "new");
    // Holds the scene for the whole test, so the pointer stays valid for the comparisons and no
    // "new:destroyed" can enter the journal.
    RefPtr<JournalScene> keepNew(newScene);
    // Drops what starting the old scene wrote, so that the lists below hold only the hooks of the
    // switch.
    journal.clear();

    TransitionFade* fade = TransitionFade::create(1.0f, newScene);
    director()->replaceScene(fade);
    step(1, 0.1f);
    EXPECT_EQ(director()->getRunningScene(), fade);
    EXPECT_EQ(journal, (std::vector<std::string>{"old:exitStart", "new:enter"}));
    journal.clear();

    // With the first frame this makes ten of 0.1 s, the full second of the fade. No hook may run
    // in between.
    step(9, 0.1f); // the fade's actions reach their end
    EXPECT_TRUE(journal.empty());
    step(1, 0.1f); // and the switch lands on the next frame
    EXPECT_EQ(director()->getRunningScene(), newScene);
    // The old scene is taken down completely before the new one hears that the transition has
    // finished. It is destroyed last, once nothing holds it any more.
    EXPECT_EQ(journal, (std::vector<std::string>{"old:exit", "old:cleanup", "new:finish",
                                                 "old:destroyed"}));
}

TEST_F(TransitionTest, TheColourLayerDarkensToFullThenClearsWhileTheDrawnSceneSwitches) {
    JournalScene* oldScene = JournalScene::create(&journal, "old");
    director()->runWithScene(oldScene);
    RefPtr<JournalScene> keepOld(oldScene);
    JournalScene* newScene = JournalScene::create(&journal, "new");
    RefPtr<JournalScene> keepNew(newScene);
    TransitionFade* fade = TransitionFade::create(1.0f, newScene);
    director()->replaceScene(fade);
    director()->setFrameDrawer(&drawer);

    // The layer can be fetched before the first frame, while the fade is not yet running.
    LayerColor* colour = fade->getFadeLayer();
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getParent(), fade);
    EXPECT_EQ(colour->getColor(), Color3B::BLACK);

    step(1, 0.25f);
    // Each half of the fade takes 0.5 s, so 0.25 s is halfway to full: 255 / 2 = 127.5, rounded to
    // 128.
    EXPECT_EQ(colour->getOpacity(), 128);
    EXPECT_TRUE(oldScene->drawn);
    EXPECT_FALSE(newScene->drawn);
    // Cleared by hand so that the check two frames later covers the half-time frame too: from full
    // black on, the old scene must not be drawn.
    oldScene->drawn = false;

    step(1, 0.25f);
    EXPECT_EQ(colour->getOpacity(), 255) << "full black at half time";
    step(1, 0.25f);
    EXPECT_EQ(colour->getOpacity(), 128);
    EXPECT_TRUE(newScene->drawn);
    EXPECT_FALSE(oldScene->drawn);
    // The first of these frames completes the second, and the next one makes the switch.
    step(2, 0.25f);
    EXPECT_EQ(director()->getRunningScene(), newScene);
}

TEST_F(TransitionTest, AnotherSwitchDuringAFadeSettlesTheFadeFirst) {
    director()->runWithScene(JournalScene::create(&journal, "a"));
    director()->replaceScene(TransitionFade::create(1.0f, JournalScene::create(&journal, "b")));
    step(1, 0.1f);
    journal.clear();
    director()->replaceScene(TransitionFade::create(0.4f, JournalScene::create(&journal, "c")));
    step(1, 0.1f);
    // The first three entries finish the running fade as if its time were up, and only then does
    // the second begin with b as its old scene. So b gets its finish before its exitStart,
    // although its fade was cut short after 0.1 s.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:exit", "a:cleanup", "b:finish", "b:exitStart",
                                                 "c:enter", "a:destroyed"}));
    journal.clear();
    // Together with the frame above this is 0.7 s, enough for the 0.4 s fade and the frame that
    // switches.
    step(6, 0.1f);
    // The cast tells a real scene from a TransitionFade that is still running.
    ASSERT_NE(dynamic_cast<JournalScene*>(director()->getRunningScene()), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:exit", "b:cleanup", "c:finish", "b:destroyed"}));
}

TEST_F(TransitionTest, EndingDuringAFadeTakesBothScenesOffTheStage) {
    director()->runWithScene(JournalScene::create(&journal, "a"));
    director()->replaceScene(TransitionFade::create(1.0f, JournalScene::create(&journal, "b")));
    step(1, 0.1f);
    journal.clear();
    director()->end();
    step(1, 0.1f);
    // Ending also settles the fade first, then takes b down through its full set of exit hooks.
    // Neither scene is held by the test, so both destructions must show up.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:exit", "a:cleanup", "b:finish", "b:exitStart",
                                                 "b:exit", "b:cleanup", "b:destroyed",
                                                 "a:destroyed"}));
}

// There is no old scene to take down, so only the new one's two hooks appear. Two frames fill the
// 0.2 s and the third makes the switch.
TEST_F(TransitionTest, AFadeAsTheFirstSceneJustFadesIn) {
    JournalScene* first = JournalScene::create(&journal, "first");
    director()->runWithScene(TransitionFade::create(0.2f, first));
    step(3, 0.1f);
    EXPECT_EQ(director()->getRunningScene(), first);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:enter", "first:finish"}));
}

} // namespace
