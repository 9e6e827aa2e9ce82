// A whole advert on the desktop with the game's own curtain: the barrier and the paused scene
// while our advert card counts down, then everything back and the award paid.

#include "DesktopJavaHostFixture.h"

#include "host/AdvertScreen.h"
#include "platform/AdvertCurtain.h"
#include "platform/NativeUtils.h"
#include "scene/BarrierLayer.h"
#include "scene/GameConfigureReaderHost.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/NotificationCenter.h"

namespace {
class DesktopAdvertFlowTest : public DesktopJavaHostTest {
protected:
    void SetUp() override {
        DesktopJavaHostTest::SetUp();
        GameConfigureReaderHost::install();
    }
    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        setAdvertCurtain(nullptr);
        DesktopJavaHostTest::TearDown();
    }
    void tap() {
        director()->getEventDispatcher()->dispatchTouchBegan(0, engine::Vec2(270, 480));
        director()->getEventDispatcher()->dispatchTouchEnded(0, engine::Vec2(270, 480));
    }
};

TEST_F(DesktopAdvertFlowTest, TheSceneWaitsBehindTheBarrierUntilTheAdvertHasPaid) {
    // A touch target beneath the barrier; a child of the scene, so pausing the scene alone
    // would not stop it: only the barrier does.
    engine::Node* button = engine::Node::create();
    scene->addChild(button);
    int taps = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&taps](engine::Touch*, engine::Event*) { return ++taps, true; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
    int paid = 0;
    engine::NotificationCenter::getInstance()->addObserver(this, ConfigureReader::NOTIFY_ADD_DOUBLE_COIN,
                                                           [&paid](engine::Ref*) { ++paid; });

    ConfigureReader::getInstance()->setShowAdsState(2, 1);
    ConfigureReader::getInstance()->adsUnderWay = 1;
    makeHost();
    NativeUtils::showUnityAds();
    seconds(1.0f);
    EXPECT_NE(scene->getChildByTag(BarrierLayer::ADS_BARRIER_TAG), nullptr);
    EXPECT_NE(scene->getChildByTag(AdvertScreen::TAG), nullptr);
    EXPECT_TRUE(scene->isPaused());
    tap();
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(paid, 0);

    seconds(2.1f);
    EXPECT_EQ(scene->getChildByTag(BarrierLayer::ADS_BARRIER_TAG), nullptr);
    EXPECT_EQ(scene->getChildByTag(AdvertScreen::TAG), nullptr);
    EXPECT_FALSE(scene->isPaused());
    EXPECT_EQ(paid, 1);
    step(1);
    tap();
    EXPECT_EQ(taps, 1);
}
} // namespace
