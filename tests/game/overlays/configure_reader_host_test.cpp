// The settings store's host in the running game: the end of an advert takes the curtain down
// and the host's save request runs on the scene's actions a moment later, re-arming the alarms.
#include "OverlayFixture.h"

#include "manager/UserDataManager.h"
#include "platform/AdvertCurtain.h"
#include "platform/NativeUtils.h"
#include "scene/GameScene.h"
#include "tavosns/ConfigureReader.h"

#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"

#include <gmock/gmock.h>

namespace overlaytest {
namespace {

using ::testing::ElementsAre;

class ConfigureReaderHostTest : public OverlayTest {};

TEST_F(ConfigureReaderHostTest, AnAdvertRaisesOneCurtainAndItsEndTakesItDown) {
    startGame();
    NativeUtils::showUnityAds();
    NativeUtils::showUnityAds();
    int barriers = 0;
    // Counted by hand, because a lookup by tag would find one barrier and hide a second.
    for (engine::Node* child : scene()->getChildren()) barriers += child->getTag() == 1002 ? 1 : 0;
    EXPECT_EQ(barriers, 1);
    EXPECT_EQ(barrier()->getLocalZOrder(), 100);
    EXPECT_TRUE(audio().isMusicPaused());
    EXPECT_TRUE(scene()->isPaused());
    // Both requests reach the host although they share one curtain.
    EXPECT_EQ(javaHost.count("addVedioAds"), 2);

    int posted = 0;
    engine::NotificationCenter::getInstance()->addObserver(this, "add_limited_coin", [&posted](engine::Ref*) { ++posted; });
    ConfigureReader* reader = ConfigureReader::getInstance();
    reader->adsUnderWay = 1;
    reader->setShowAdsState(2, 2);
    ConfigureReader::UnityAdsLater();
    // The end is reported twice on purpose; the observer must still count a single post.
    ConfigureReader::UnityAdsLater();
    // The observer holds a reference to the local counter, so it has to go before the test
    // returns.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    frames(1);
    EXPECT_EQ(barrier(), nullptr);
    EXPECT_FALSE(audio().isMusicPaused());
    EXPECT_FALSE(scene()->isPaused());
    EXPECT_EQ(posted, 1);
}

TEST_F(ConfigureReaderHostTest, TheHostsSaveRequestWaitsForTheActionsAndReArmsTheAlarms) {
    startGame();
    UserDataManager::getInstance()->setUserName("Player One");
    // Drops what the start and the new name sent to the host, so the exact list below holds the
    // save request's calls alone.
    javaHost.calls.clear();
    ConfigureReader::pushBegin();
    EXPECT_TRUE(javaHost.calls.empty()) << "not at once";
    frames(2);
    EXPECT_THAT(javaHost.calls, ElementsAre("delAlarm 1", "delAlarm 2", "delAlarm 3", "addAlarm Player One 1"));
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(ConfigureReader::getInstance()->getIntForKey("totalCoin", -1), 0);
}

} // namespace
} // namespace overlaytest
