// The base of the server client's layers: touch defaults, the swallowing helper, the hooks'
// log lines and the class index.
#include "scene/CBaseLayer.h"

#include "support/EngineTest.h"

#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"

namespace {

using BaseLayerTest = enginetest::EngineTest;

TEST_F(BaseLayerTest, WhileOnScreenItSwallowsEveryTouchSoNothingBeneathGetsOne) {
    engine::Scene* scene = runScene();
    // A node beneath the layer that would take every touch.
    engine::Node* beneath = engine::Node::create();
    // Order 0 against the layer's 1: with scene graph priority the node in front is asked first.
    scene->addChild(beneath, 0);
    int touchesBeneath = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++touchesBeneath;
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, beneath);

    CBaseLayer* layer = CBaseLayer::create();
    scene->addChild(layer, 1);
    // Each phase uses its own touch id and ends its touch, so no claim carries over into the next:
    // 1 before swallowing, 2 while it is on, 3 after the layer is gone.
    director()->getEventDispatcher()->dispatchTouchBegan(1, engine::Vec2(10, 10));
    director()->getEventDispatcher()->dispatchTouchEnded(1, engine::Vec2(10, 10));
    EXPECT_EQ(touchesBeneath, 1); // a plain base layer registers nothing

    engine::ScopedLogCapture log;
    layer->openSwallowTouches();
    director()->getEventDispatcher()->dispatchTouchBegan(2, engine::Vec2(10, 10));
    director()->getEventDispatcher()->dispatchTouchEnded(2, engine::Vec2(10, 10));
    // Still 1: the layer's listener took the touch, and the log line shows that the layer's own
    // handler ran.
    EXPECT_EQ(touchesBeneath, 1);
    EXPECT_TRUE(log.contains("CBaseLayer ontouch"));

    layer->removeFromParent();
    step(1);
    director()->getEventDispatcher()->dispatchTouchBegan(3, engine::Vec2(10, 10));
    director()->getEventDispatcher()->dispatchTouchEnded(3, engine::Vec2(10, 10));
    // The count rises again, so the swallowing listener went away with its layer.
    EXPECT_EQ(touchesBeneath, 2);
}

TEST_F(BaseLayerTest, HooksLogUntilOverriddenTouchBeganClaimsAndTheIndexIsKept) {
    CBaseLayer* layer = CBaseLayer::create();
    // The capture starts before the hooks run, since their log lines are what the test checks them
    // by.
    engine::ScopedLogCapture log;
    layer->ShowUI();
    layer->UpdateView();
    EXPECT_TRUE(log.contains("CBaseLayer::ShowUI()"));
    EXPECT_TRUE(log.contains("CBaseLayer::UpdateView()"));
    // The default claims the touch even when both arguments are null, so it must not depend on
    // them.
    EXPECT_TRUE(layer->onTouchBegan(nullptr, nullptr));
    EXPECT_EQ(layer->getClassIndex(), 0);
    layer->setClassIndex(7);
    EXPECT_EQ(layer->getClassIndex(), 7);
}

} // namespace
