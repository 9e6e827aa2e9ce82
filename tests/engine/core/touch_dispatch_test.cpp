// One-by-one touch listeners: who is asked first, claiming, swallowing, fixed priorities,
// pausing, and listeners or nodes that go away in the middle of a touch.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/EngineTest.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/core/Layer.h"
#include "engine/scene/TransitionFade.h"

namespace {

using namespace engine;
using enginetest::EngineTest;

// Tests build listeners that write to one shared journal, send touches straight to the dispatcher,
// and compare the journal with the expected sequence of calls.
class TouchDispatchTest : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
    }

    EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // A listener that writes "<label>:<phase>" for every call and claims when told.
    EventListenerTouchOneByOne* journalListener(const std::string& label, bool claims, bool swallows) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The label and the claim are captured by value because the listener is called long after
        // this function has returned. The returned bool is the claim: a listener that declines
        // gets no later phases of that touch.
        listener->onTouchBegan = [this, label, claims](Touch*, Event*) {
            journal.push_back(label + ":began");
            return claims;
        };
        listener->onTouchMoved = [this, label](Touch*, Event*) { journal.push_back(label + ":moved"); };
        listener->onTouchEnded = [this, label](Touch*, Event*) { journal.push_back(label + ":ended"); };
        listener->onTouchCancelled = [this, label](Touch*, Event*) {
            journal.push_back(label + ":cancelled");
        };
        return listener;
    }

    // The listener is bound to the layer, so its place in the asking order follows the layer's
    // place in the drawing order. Without a parent the layer goes straight into the running scene.
    Layer* layerWith(const std::string& label, int z, bool claims, bool swallows, Node* parent = nullptr) {
        Layer* layer = Layer::create();
        (parent ? parent : scene)->addChild(layer, z);
        dispatcher()->addEventListenerWithSceneGraphPriority(journalListener(label, claims, swallows), layer);
        return layer;
    }

    // One full touch of finger 0. A listener that claims it writes three lines, one that declines
    // writes one, and one that is never asked writes none.
    void tap(const Vec2& point = Vec2(100, 100)) {
        dispatcher()->dispatchTouchBegan(0, point);
        dispatcher()->dispatchTouchMoved(0, point + Vec2(1, 1));
        dispatcher()->dispatchTouchEnded(0, point + Vec2(1, 1));
    }

    Scene* scene = nullptr;
    std::vector<std::string> journal;
};

// The bottom layer is registered first and would claim, yet it writes nothing: z order decides who
// is asked, and the swallowed touch never gets down to it.
TEST_F(TouchDispatchTest, TheLayerOnTopIsAskedFirstAndASwallowingClaimKeepsTheTouch) {
    layerWith("bottom", 1, true, false);
    layerWith("top", 2, true, true);
    tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"top:began", "top:moved", "top:ended"}));
}

// The middle layer is asked but does not claim, so its swallow flag has no effect and it is absent
// from the moved and ended phases. Those phases visit the claimers in the same top-first order.
TEST_F(TouchDispatchTest, WithoutSwallowingEveryClaimerFollowsTheTouchTopFirst) {
    layerWith("bottom", 1, true, false);
    layerWith("middle", 2, false, true); // declines: swallowing does not apply
    layerWith("top", 3, true, false);
    tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"top:began", "middle:began", "bottom:began",
                                                 "top:moved", "bottom:moved", "top:ended",
                                                 "bottom:ended"}));
}

TEST_F(TouchDispatchTest, DrawingOrderDecidesWhoIsOnTop) {
    struct Case {
        const char* what;
        // Builders take the fixture as an argument, so the captureless lambdas in the table can
        // still reach its helpers and scene.
        std::function<void(TouchDispatchTest&)> build;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a child is drawn above its parent",
         [](TouchDispatchTest& t) {
             // Both layers claim and swallow, so only the one asked first leaves a line. The
             // child's z of 0 is relative to its parent and does not compete with the parent's 5.
             Layer* parent = t.layerWith("parent", 5, true, true);
             t.layerWith("child", 0, true, true, parent);
         },
         {"child:began"}},
        {"a child below zero is drawn under its parent",
         [](TouchDispatchTest& t) {
             // The parent swallows the touch before the child at -1 would be asked, so the child
             // leaves no line.
             Layer* parent = t.layerWith("parent", 5, true, true);
             t.layerWith("child", -1, false, false, parent);
         },
         {"parent:began"}},
        {"equal z: the later arrival is on top",
         [](TouchDispatchTest& t) {
             t.layerWith("first", 1, false, false);
             t.layerWith("second", 1, false, false);
         },
         {"second:began", "first:began"}},
        {"a deep child of a high layer beats a shallow low one",
         [](TouchDispatchTest& t) {
             // Neither layer claims, so both are asked and the order shows. The comparison is made
             // where the branches part, directly under the scene: high has 2 and low has 1, so the
             // holder's -10 counts only inside high.
             t.layerWith("low", 1, false, false);
             Layer* high = Layer::create();
             t.scene->addChild(high, 2);
             Node* holder = Node::create();
             high->addChild(holder, -10);
             t.layerWith("deep", 0, false, false, holder);
         },
         {"deep:began", "low:began"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new stage. The scene member has to be set again because layerWith adds
        // to it and the previous scene is no longer the running one.
        director()->reset();
        scene = runScene();
        journal.clear();
        c.build(*this);
        dispatcher()->dispatchTouchBegan(0, Vec2(1, 1));
        // Cancelling ends the touch, so finger 0 is free again. Layers that claimed also write a
        // cancelled line here, which is why just the began lines are compared.
        dispatcher()->dispatchTouchCancelled(0, Vec2(1, 1));
        std::vector<std::string> began;
        for (const std::string& line : journal) {
            if (line.ends_with(":began")) began.push_back(line);
        }
        EXPECT_EQ(began, c.expected);
    }
}

// The listeners are registered out of order on purpose, so the result can come only from sorting.
// Scene graph listeners sit at the level of zero, between the negative and the positive
// priorities, and nobody claims, so the touch passes all five.
TEST_F(TouchDispatchTest, FixedPrioritiesBelowZeroComeFirstAndAboveZeroLast) {
    layerWith("graph", 1, false, false);
    dispatcher()->addEventListenerWithFixedPriority(journalListener("plus10", false, false), 10);
    dispatcher()->addEventListenerWithFixedPriority(journalListener("minus1", false, false), -1);
    dispatcher()->addEventListenerWithFixedPriority(journalListener("plus2", false, false), 2);
    dispatcher()->addEventListenerWithFixedPriority(journalListener("minus5", false, false), -5);
    dispatcher()->dispatchTouchBegan(0, Vec2());
    EXPECT_EQ(journal, (std::vector<std::string>{"minus5:began", "minus1:began", "graph:began",
                                                 "plus2:began", "plus10:began"}));
}

TEST_F(TouchDispatchTest, AFixedPriorityAskedForOnASceneGraphListenerChangesNothing) {
    auto* barrier = journalListener("barrier", true, true);
    Layer* layer = Layer::create();
    scene->addChild(layer, 100);
    dispatcher()->addEventListenerWithSceneGraphPriority(barrier, layer);
    dispatcher()->setPriority(barrier, 128);
    auto* fixed = journalListener("fixed", true, false);
    dispatcher()->addEventListenerWithFixedPriority(fixed, 50);
    // A fixed listener does move. Had it stayed at 50, the swallowing barrier would have been
    // asked first and fixed would have written nothing. It claims without swallowing, so the
    // barrier is still asked after it.
    dispatcher()->setPriority(fixed, -50);
    dispatcher()->dispatchTouchBegan(0, Vec2());
    EXPECT_EQ(journal, (std::vector<std::string>{"fixed:began", "barrier:began"}));
}

// The plain call removes the parent's own listener and leaves the child's, taking the count from 2
// to 1. The second call reaches the child through the node tree, although the parent has no
// listener left.
TEST_F(TouchDispatchTest, RemovingListenersForATargetCanIncludeItsChildren) {
    Layer* parent = layerWith("parent", 1, false, false);
    layerWith("child", 0, false, false, parent);
    dispatcher()->removeEventListenersForTarget(parent);
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    dispatcher()->removeEventListenersForTarget(parent, true);
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

// Both skipped listeners would claim and swallow, so asking either of them would silence the live
// one. The loose layer has no parent, and the RefPtr keeps it alive while its listener is
// registered.
TEST_F(TouchDispatchTest, PausedNodesAndNodesOffStageAreSkipped) {
    Layer* paused = layerWith("paused", 3, true, true);
    paused->pause();
    Layer* loose = Layer::create();
    RefPtr<Layer> keep(loose);
    dispatcher()->addEventListenerWithSceneGraphPriority(journalListener("loose", true, true), loose);
    layerWith("live", 1, true, true);
    tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"live:began", "live:moved", "live:ended"}));

    journal.clear();
    // Resuming restores the layer's place: with z 3 it is again above the live layer and is asked
    // first.
    paused->resume();
    tap();
    EXPECT_EQ(journal.front(), "paused:began");
}

// Nothing removes the listener explicitly; it goes when its layer is freed.
TEST_F(TouchDispatchTest, ListenersDieWithTheirNode) {
    Layer* layer = layerWith("gone", 1, true, true);
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    layer->removeFromParent();
    step(1); // the removed layer is freed at the end of the frame
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
    tap();
    EXPECT_TRUE(journal.empty());
}

TEST_F(TouchDispatchTest, AClaimerRemovedDuringTheTouchHearsNothingMoreAndOthersCarryOn) {
    Layer* top = layerWith("top", 2, true, false);
    layerWith("bottom", 1, true, false);
    dispatcher()->dispatchTouchBegan(0, Vec2());
    // The removal falls between two phases of a touch that both layers have claimed. The top layer
    // gets neither an ended nor a cancelled call, while the bottom one finishes normally.
    top->removeFromParent();
    dispatcher()->dispatchTouchEnded(0, Vec2());
    EXPECT_EQ(journal, (std::vector<std::string>{"top:began", "bottom:began", "bottom:ended"}));
}

TEST_F(TouchDispatchTest, AListenerMayRemoveItselfOrTheNextOneWhileBeingCalled) {
    auto* first = EventListenerTouchOneByOne::create();
    auto* second = journalListener("second", true, false);
    auto* third = journalListener("third", true, false);
    // The lambda still reads its captures after removing the listener that holds it, so that
    // listener has to survive until the call returns. Returning true makes no difference
    // afterwards: a removed claimer gets no further phases, and second, removed before its turn,
    // is never asked.
    first->onTouchBegan = [&](Touch*, Event*) {
        journal.push_back("first:began");
        dispatcher()->removeEventListener(first);
        dispatcher()->removeEventListener(second);
        return true;
    };
    dispatcher()->addEventListenerWithFixedPriority(first, -3);
    dispatcher()->addEventListenerWithFixedPriority(second, -2);
    dispatcher()->addEventListenerWithFixedPriority(third, -1);
    tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"first:began", "third:began", "third:moved",
                                                 "third:ended"}));
}

// The touch begins at (10, 20), moves to (15, 50) and ends at (16, 70). The move sees the previous
// point (10, 20) and a delta of (5, 30). The end still knows the start point, which the move left
// alone.
TEST_F(TouchDispatchTest, TouchesCarryTheirStartPreviousAndCurrentLocations) {
    auto* listener = EventListenerTouchOneByOne::create();
    std::vector<Vec2> seen;
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        seen.push_back(touch->getLocation());
        return true;
    };
    listener->onTouchMoved = [&](Touch* touch, Event*) {
        seen.push_back(touch->getPreviousLocation());
        seen.push_back(touch->getDelta());
    };
    listener->onTouchEnded = [&](Touch* touch, Event*) {
        seen.push_back(touch->getStartLocation());
        seen.push_back(touch->getLocation());
    };
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    dispatcher()->injectTouch(EventDispatcher::TouchPhase::Began, 4, Vec2(10, 20));
    dispatcher()->injectTouch(EventDispatcher::TouchPhase::Moved, 4, Vec2(15, 50));
    // Finger 9 never began, so its move reaches no listener and adds nothing to seen.
    dispatcher()->injectTouch(EventDispatcher::TouchPhase::Moved, 9, Vec2(0, 0)); // unknown finger
    dispatcher()->injectTouch(EventDispatcher::TouchPhase::Ended, 4, Vec2(16, 70));
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 20}, {10, 20}, {5, 30}, {10, 20}, {16, 70}}));
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
}

// Finger 1 begins and ends normally. Finger 2 begins twice without an end, so its first touch is
// cancelled before the new one is offered, and listeners never hold two touches of the same
// finger. One touch, finger 2's second, stays active.
TEST_F(TouchDispatchTest, TwoFingersAreTrackedApartAndANewBeganOfTheSameFingerCancelsTheOld) {
    layerWith("layer", 1, true, false);
    dispatcher()->dispatchTouchBegan(1, Vec2());
    dispatcher()->dispatchTouchBegan(2, Vec2());
    dispatcher()->dispatchTouchEnded(1, Vec2());
    dispatcher()->dispatchTouchBegan(2, Vec2());
    EXPECT_EQ(journal, (std::vector<std::string>{"layer:began", "layer:began", "layer:ended",
                                                 "layer:cancelled", "layer:began"}));
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 1u);
}

TEST_F(TouchDispatchTest, ScenesInATransitionGetNoTouches) {
    layerWith("old", 1, true, true);
    Scene* next = Scene::create();
    Layer* nextLayer = Layer::create();
    next->addChild(nextLayer);
    dispatcher()->addEventListenerWithSceneGraphPriority(journalListener("new", true, true), nextLayer);
    // The fade lasts 0.5 s. The first tap comes 0.1 s into it, when the old and the new layer
    // would both claim but neither may be asked. Ten more steps of 0.1 s carry the clock well past
    // the end, and then the new scene answers alone.
    director()->replaceScene(TransitionFade::create(0.5f, next));
    step(1, 0.1f);
    tap();
    EXPECT_TRUE(journal.empty());
    step(10, 0.1f);
    tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"new:began", "new:moved", "new:ended"}));
}

TEST_F(TouchDispatchTest, CustomEventsReachTheirNamedListenersOnly) {
    std::vector<std::string> heard;
    dispatcher()->addCustomEventListener("coins", [&](EventCustom* event) {
        // The user data is an untyped pointer, so sender and listener must agree on its type, here
        // int. It points to a local of the test, which has to live until the dispatch returns.
        heard.push_back("coins:" + std::to_string(*static_cast<int*>(event->getUserData())));
    });
    dispatcher()->addCustomEventListener("other", [&](EventCustom*) { heard.push_back("other"); });
    int amount = 3;
    dispatcher()->dispatchCustomEvent("coins", &amount);
    EXPECT_EQ(heard, (std::vector<std::string>{"coins:3"}));
    dispatcher()->removeCustomEventListeners("coins");
    // With its listeners removed, the same event goes nowhere and the count stays at one.
    dispatcher()->dispatchCustomEvent("coins", &amount);
    EXPECT_EQ(heard.size(), 1u);
}

} // namespace
