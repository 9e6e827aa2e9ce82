// Sequences, spawns, repeats and instants over stepped frames, including callbacks that
// remove their own node, stop actions or start new ones in the middle of a step.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/EngineTest.h"
#include "engine/action/Actions.h"
#include "engine/core/Node.h"

namespace {

using namespace engine;
using enginetest::EngineTest;

// Drives composed actions with hand-picked frame times and checks what happened in which frame.
// Callbacks write words into a shared journal, which shows order and count, while node positions
// and the number of running actions show how far the timed parts came and whether anything was
// left behind. Actions advance only when a test calls step, so the state between two calls can be
// examined exactly.
class ActionCompositionTest : public enginetest::NodeOnStageTest {
protected:
    // The text is captured by value because the callback runs in a later step, when the argument
    // is gone.
    CallFunc* note(const std::string& what) {
        return CallFunc::create([this, what] { journal.push_back(what); });
    }
    std::vector<std::string> journal;
};

TEST_F(ActionCompositionTest, InstantPartsFireInTheFrameWhereThePartBeforeThemEnds) {
    // With frames of 0.25 s, "a" fires in the first, the first delay ends at 0.5 s and releases
    // "b" in the second, and the other ends at 1.0 s with "c" in the fourth. These times are exact
    // in binary, so no rounding shifts a part into the next frame.
    node->runAction(Sequence::create(note("a"), DelayTime::create(0.5f), note("b"),
                                     DelayTime::create(0.5f), note("c"), nullptr));
    std::vector<std::vector<std::string>> perFrame;
    for (int i = 0; i < 5; ++i) {
        journal.clear();
        step(1, 0.25f);
        perFrame.push_back(journal);
    }
    EXPECT_EQ(perFrame, (std::vector<std::vector<std::string>>{{"a"}, {"b"}, {}, {"c"}, {}}));
}

TEST_F(ActionCompositionTest, AMovingCopyThatRemovesItselfStillCallsBackAfterwards) {
    // The flying brick: move to the target, remove itself, then report the landing.
    Node* flyer = Node::create();
    scene->addChild(flyer);
    bool flyerAliveInCallback = false;
    // Starts as the scene, not null, so that a null afterwards proves the callback ran and saw the
    // node already detached.
    Node* parentInCallback = scene;
    flyer->runAction(Sequence::create(
        MoveTo::create(0.3f, Vec2(50, 60)), RemoveSelf::create(),
        CallFuncN::create([&](Node* target) {
            // The node is examined in here because the test holds no reference of its own that
            // would keep it alive after its removal.
            flyerAliveInCallback = target == flyer && target->getPosition() == Vec2(50, 60);
            parentInCallback = target->getParent();
        }),
        nullptr));
    flyer->runAction(RotateBy::create(5, 360)); // stopped by the removal's cleanup
    step(1, 0.2f);
    EXPECT_EQ(parentInCallback, scene);
    step(1, 0.2f);
    EXPECT_TRUE(flyerAliveInCallback);
    EXPECT_EQ(parentInCallback, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "only the fixture's node is left";
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionCompositionTest, RepeatFiresInstantPartsEveryRound) {
    node->runAction(Repeat::create(note("x"), 3));
    step(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"x", "x", "x"}));

    journal.clear();
    // Three rounds of 0.1 s: 0.25 s completes two, and the next frame reaches 0.5 s, where the
    // count of three caps the ticks.
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), note("tick"), nullptr), 3));
    step(1, 0.25f); // two rounds fit in this frame
    EXPECT_EQ(journal.size(), 2u);
    step(1, 0.25f);
    EXPECT_EQ(journal.size(), 3u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionCompositionTest, SpawnPartsEndAtTheirOwnTimes) {
    // The spawn lasts as long as its longest part, the one-second move, so it is still running
    // after "half" has fired at 0.5 s.
    node->runAction(Spawn::create(note("now"), Sequence::create(DelayTime::create(0.5f), note("half"), nullptr),
                                  MoveBy::create(1, Vec2(10, 0)), nullptr));
    step(1, 0.25f);
    EXPECT_EQ(journal, (std::vector<std::string>{"now"}));
    step(1, 0.25f);
    EXPECT_EQ(journal, (std::vector<std::string>{"now", "half"}));
    step(2, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionCompositionTest, ShowHidePlaceAndToggleActInOrder) {
    node->setVisible(true);
    node->runAction(Sequence::create(Hide::create(), CallFuncN::create([&](Node* n) {
                                         journal.push_back(n->isVisible() ? "shown" : "hidden");
                                     }),
                                     Place::create(Vec2(3, 4)), ToggleVisibility::create(),
                                     CallFuncN::create([&](Node* n) {
                                         journal.push_back(n->isVisible() ? "shown" : "hidden");
                                     }),
                                     Hide::create()->reverse(), nullptr));
    // All parts are instant, so a single frame runs the whole sequence. The toggle has already
    // shown the node, and the reversed Hide must leave it visible.
    step(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden", "shown"}));
    EXPECT_EQ(node->getPosition(), Vec2(3, 4));
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionCompositionTest, AnActionStartedInACallbackTakesItsFirstStepNextFrame) {
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] {
                                         node->runAction(MoveBy::create(1, Vec2(100, 0)));
                                     }),
                                     nullptr));
    step(1, 0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    // The finished sequence is gone and the new move has taken its place; its first half second
    // then covers 50 of the 100 units.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(1, 0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
}

TEST_F(ActionCompositionTest, ACallbackMayStopEveryActionOfItsNodeOrRemoveAnotherBusyNode) {
    Node* other = Node::create();
    // Removal from the scene drops the scene's reference; this one keeps the node valid for the
    // position check at the end.
    RefPtr<Node> keepOther(other);
    scene->addChild(other);
    other->runAction(MoveBy::create(10, Vec2(100, 0)));
    node->runAction(MoveBy::create(10, Vec2(100, 0)));
    // The callback stops the very sequence it runs in. "after" still fires because it belongs to
    // the same step, but the delay needs later frames, which never reach a stopped action. Three
    // frames make 1.5 s, enough for "never" to show up if the sequence had lived on.
    node->runAction(Sequence::create(CallFunc::create([this, other] {
                                         node->stopAllActions();
                                         other->removeFromParent();
                                     }),
                                     note("after"), DelayTime::create(1), note("never"), nullptr));
    step(3, 0.5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"after"}));
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
    // Half a second of a ten-second move over 100 units gives 5.
    EXPECT_FLOAT_EQ(other->getPositionX(), 5) << "stepped once, before the callback removed it";
}

TEST_F(ActionCompositionTest, ClonesRunIndependentlyAndKeepTheirParts) {
    auto* pattern = Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), note("done"), nullptr);
    // The pattern itself is never run, only its clones, so this reference keeps it alive while
    // they are made.
    RefPtr<Sequence> keep(pattern);
    node->runAction(pattern->clone());
    Node* twin = Node::create();
    scene->addChild(twin);
    twin->runAction(pattern->clone());
    step(2, 0.25f);
    // Two entries show that each clone carries its own callback part; a shared progress would also
    // leave one node short of 10.
    EXPECT_EQ(journal, (std::vector<std::string>{"done", "done"}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_FLOAT_EQ(twin->getPositionX(), 10);
}

} // namespace
