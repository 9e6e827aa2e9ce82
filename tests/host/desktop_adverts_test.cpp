// The desktop host's adverts: the card over the scene, its countdown, the end-of-advert export
// at its end, and the advert question answered on the next frame.

#include "DesktopJavaHostFixture.h"

#include "host/AdvertScreen.h"
#include "platform/NativeUtils.h"

namespace {
const std::vector<std::string> kAdvertEnded = {"removeAdsBarrier", "resumeBackgroundMusic", "resumeRunningScene"};

AdvertScreen* card(engine::Scene* scene) {
    return dynamic_cast<AdvertScreen*>(scene->getChildByTag(AdvertScreen::TAG));
}

TEST_F(DesktopJavaHostTest, TheAdvertCardCountsDownOverThePausedSceneThenTheAdvertEnds) {
    makeHost();
    scene->pause(); // as the game's curtain does before it asks for the advert
    NativeUtils::showUnityAds();
    ASSERT_NE(card(scene), nullptr);
    EXPECT_EQ(card(scene)->getLocalZOrder(), AdvertScreen::Z_ORDER);
    EXPECT_EQ(card(scene)->countdownText(), "Back to the game in 3");
    EXPECT_TRUE(host->isAdvertShowing());

    NativeUtils::showUnityAds(); // a second request while one plays shows no second card
    seconds(1.05f);
    ASSERT_NE(card(scene), nullptr);
    EXPECT_EQ(card(scene)->countdownText(), "Back to the game in 2");
    EXPECT_TRUE(storeHost.asked.empty());

    seconds(2.0f);
    EXPECT_EQ(card(scene), nullptr);
    EXPECT_FALSE(host->isAdvertShowing());
    EXPECT_EQ(storeHost.asked, kAdvertEnded); // exactly once
}

TEST_F(DesktopJavaHostTest, AnAdvertPaysItsAwardAtItsEnd) {
    settings.advertSeconds = 1;
    makeHost();
    ConfigureReader::getInstance()->setShowAdsState(2, 1);
    ConfigureReader::getInstance()->adsUnderWay = 1;
    NativeUtils::showUnityAds();
    seconds(1.1f);
    ASSERT_EQ(storeHost.asked.size(), 4u);
    EXPECT_EQ(storeHost.asked.back(), "post add_double_coin");
}

TEST_F(DesktopJavaHostTest, TheAdvertEndsEvenWhenItsSceneGoesAway) {
    makeHost();
    NativeUtils::showUnityAds();
    director()->replaceScene(engine::Scene::create());
    step(1);
    seconds(3.1f);
    EXPECT_EQ(storeHost.asked, kAdvertEnded);
}

TEST_F(DesktopJavaHostTest, TheAdvertQuestionIsAnsweredOnTheNextFrame) {
    for (bool available : {true, false}) {
        SCOPED_TRACE(available);
        settings.advertsAvailable = available;
        makeHost();
        ConfigureReader::getInstance()->adsCanShow = !available;
        NativeUtils::IsCanshowUnityAds();
        EXPECT_EQ(ConfigureReader::getInstance()->adsCanShow, !available); // not inside the call
        step(1);
        EXPECT_EQ(ConfigureReader::getInstance()->adsCanShow, available);
    }
}

TEST_F(DesktopJavaHostTest, WithoutAdvertsARequestStillEndsSoTheGameComesBack) {
    settings.advertsAvailable = false;
    makeHost();
    NativeUtils::showUnityAds();
    EXPECT_EQ(card(scene), nullptr);
    step(1);
    EXPECT_EQ(storeHost.asked, kAdvertEnded);
}

TEST_F(DesktopJavaHostTest, DestroyingTheHostCancelsItsAdvertAndUninstallsIt) {
    makeHost();
    NativeUtils::showUnityAds();
    ASSERT_NE(card(scene), nullptr);
    host.reset();
    EXPECT_EQ(card(scene), nullptr);
    EXPECT_EQ(getJavaHost(), nullptr);
    seconds(3.1f); // nothing left to fire
    EXPECT_TRUE(storeHost.asked.empty());
}
} // namespace
