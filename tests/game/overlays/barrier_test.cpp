// The touch barrier: nothing under it reacts while it is on screen, and its target hears the
// touches when one is set.
#include "support/EngineTest.h"

#include "scene/BarrierLayer.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

namespace {

// Puts a button on a scene, taps it through the event dispatcher and counts the clicks, with and
// without a barrier above it. An unchanged count means the barrier kept the touch to itself. The
// other tests attach callbacks to the barrier and record which of them are called, and in what
// order.
class BarrierTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        button = engine::ui::Button::create();
        button->setContentSize(engine::Size(100, 60));
        button->setPosition(270, 480);
        button->addClickEventListener([this](engine::Ref*) { ++clicks; });
        scene->addChild(button);
        step(1);
    }
    void tap(const engine::Vec2& at) {
        engine::EventDispatcher* touches = director()->getEventDispatcher();
        touches->dispatchTouchBegan(0, at);
        step(1);
        // The finger shifts by one point so that a move is really sent, yet stays near enough to
        // the middle of the 100 by 60 button for the release to count as a click.
        touches->dispatchTouchMoved(0, at + engine::Vec2(1, 1));
        touches->dispatchTouchEnded(0, at + engine::Vec2(1, 1));
        step(1);
    }
    engine::Scene* scene = nullptr;
    engine::ui::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(BarrierTest, NothingUnderTheBarrierReactsUntilItIsRemoved) {
    tap(engine::Vec2(270, 480));
    // Proves that the button works at all. Without this, the unchanged count under the barrier
    // would mean nothing.
    ASSERT_EQ(clicks, 1);
    scene->addChild(BarrierLayer::create(), BarrierLayer::ADS_BARRIER_Z, BarrierLayer::ADS_BARRIER_TAG);
    tap(engine::Vec2(270, 480));
    EXPECT_EQ(clicks, 1);
    scene->removeChildByTag(BarrierLayer::ADS_BARRIER_TAG);
    step(1);
    // The same tap gets through again once the barrier is gone, so the count runs 1, 1, 2.
    tap(engine::Vec2(270, 480));
    EXPECT_EQ(clicks, 2);
}

struct Receiver {
    std::vector<std::string> heard;
    void began(engine::Touch*, engine::Event*) { heard.push_back("began"); }
    void moved(engine::Touch*, engine::Event*) { heard.push_back("moved"); }
    void ended(engine::Touch*, engine::Event*) { heard.push_back("ended"); }
};

TEST_F(BarrierTest, ATargetHearsEachTouchOnceAndNothingBelowDoes) {
    Receiver receiver;
    BarrierLayer* barrier = BarrierLayer::create();
    // The target is handed over together with the ended callback. The other two setters take only
    // a member function and rely on this target.
    barrier->setCallback(&receiver, &Receiver::ended);
    barrier->setCallback_begin(&Receiver::began);
    barrier->setCallback_move(&Receiver::moved);
    scene->addChild(barrier, BarrierLayer::ADS_BARRIER_Z);
    tap(engine::Vec2(270, 480));
    // Comparing the whole list checks the order and also that no phase is reported twice.
    EXPECT_EQ(receiver.heard, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(BarrierTest, WithoutATargetTheCallbacksAreNotCalled) {
    Receiver receiver;
    BarrierLayer* barrier = BarrierLayer::create();
    // The lambda could run without any object, yet it must stay silent because setCallback was
    // never used to name a target.
    barrier->setCallback_begin([&receiver](engine::Touch* t, engine::Event* e) { receiver.began(t, e); });
    scene->addChild(barrier, BarrierLayer::ADS_BARRIER_Z);
    tap(engine::Vec2(10, 10));
    EXPECT_TRUE(receiver.heard.empty());
    EXPECT_EQ(clicks, 0);
}

} // namespace
