// Screenshots at the settled moment: a screen counts as settled only once no action that ends by
// itself is running anywhere in its tree and no number is still counting, and each wait for it
// has a cap, so a screen that never settles is still shot.
#include "FrontEndFixture.h"

#include "ShotTiming.h"

#include "scene/MyLabel.h"
#include "scene/ScreenSettled.h"

#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

#include <functional>

namespace apptest {
namespace {

using ShotSettlingTest = FrontEndTest;

TEST_F(ShotSettlingTest, TheScreenSettlesOnceItsEndingActionsAndCountsHaveRunOut) {
    struct Case {
        const char* name;
        // Dresses a node two levels below the scene.
        std::function<void(engine::Node* deep)> dress;
        bool settledAtOnce;
    };
    const Case cases[] = {
        {"nothing moves", [](engine::Node*) {}, true},
        {"a panel growing from scale 0",
         [](engine::Node* deep) {
             deep->setScale(0);
             deep->runAction(engine::ScaleTo::create(0.5f, 1.0f));
         },
         false},
        {"a sequence of a move and a fade",
         [](engine::Node* deep) {
             deep->runAction(engine::Sequence::create(engine::MoveBy::create(0.3f, engine::Vec2(10, 0)),
                                                      engine::FadeOut::create(0.3f), nullptr));
         },
         false},
        {"an endless spin does not hold the shot",
         [](engine::Node* deep) { deep->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360))); },
         true},
        {"a number counting up, without its swell",
         [](engine::Node* deep) {
             MyLabel* number = MyLabel::createWithTTF("0", "fonts/myfonts.TTF", 30);
             ASSERT_NE(number, nullptr);
             number->setEnlarge(false);
             number->setName("number");
             number->setIncreaseSpeed(100);
             number->setScore(5000);
             deep->addChild(number);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene* scene = engine::Scene::create();
        director()->replaceScene(scene);
        frames(1);
        engine::Node* middle = engine::Node::create();
        engine::Node* deep = engine::Node::create();
        scene->addChild(middle);
        middle->addChild(deep);
        c.dress(deep);
        frames(2);
        EXPECT_EQ(screenSettled(scene), c.settledAtOnce);
        int waited = 0;
        while (!screenSettled(scene) && waited < 600) {
            frames(1);
            ++waited;
        }
        EXPECT_TRUE(screenSettled(scene)) << "still moving after " << waited << " frames";
        // Settled means the number shows where it counted to ("BEST 5100", not "BEST 0").
        if (auto* number = dynamic_cast<MyLabel*>(deep->getChildByName("number"))) {
            EXPECT_EQ(number->getString(), "5000");
        }
        EXPECT_TRUE(screenSettled(nullptr));
    }
}

TEST(ShotTiming, ShotsWaitForTheSettledScreenUpToTheirCaps) {
    struct SceneCase {
        float seconds;
        bool settled;
        bool due;
    };
    const SceneCase scenes[] = {
        {0.1f, true, false}, // the scene is shown a moment first
        {0.5f, true, true},
        {0.5f, false, false},
        {1.1f, false, false},
        {1.3f, false, true}, // a game in play never settles: shot at the cap
    };
    for (const SceneCase& c : scenes)
        EXPECT_EQ(desktop::sceneShotDue(c.seconds, c.settled), c.due) << c.seconds << " s, settled " << c.settled;

    struct LostCase {
        float seconds;
        bool stored;
        bool settled;
        bool due;
    };
    const LostCase lost[] = {
        {1.0f, true, true, false}, // the end sequence runs its least time
        {3.5f, true, true, true},
        {3.5f, false, true, false}, // "BEST 0": the best score not stored yet
        {3.5f, true, false, false}, // the best score still counting up
        {29.0f, false, false, false},
        {31.0f, false, false, true},
    };
    for (const LostCase& c : lost)
        EXPECT_EQ(desktop::gameOverShotDue(c.seconds, c.stored, c.settled), c.due)
            << c.seconds << " s, stored " << c.stored << ", settled " << c.settled;

    struct BoardCase {
        float seconds;
        bool settled;
        bool due;
    };
    const BoardCase board[] = {
        {0.5f, true, true},
        {2.0f, false, false}, // the failure panel still growing: "loading..." under it
        {5.9f, false, false},
        {6.1f, false, true},
    };
    for (const BoardCase& c : board)
        EXPECT_EQ(desktop::boardShotDue(c.seconds, c.settled), c.due) << c.seconds << " s, settled " << c.settled;
}

} // namespace
} // namespace apptest
