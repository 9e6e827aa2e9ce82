// The rule check over the front end, in both languages: the welcome screen, the skill shop (on
// an owned skill, on one with its price, and its pop-up of missing coins), and a toast over the
// welcome screen with each message of the table the game may toast. No text past its picture or
// the screen, no node wholly off the screen, no two labels over each other, no label over a
// button it does not belong to.
#include "FrontEndFixture.h"
#include "ScreenRules.h"

#include "host/ToastOverlay.h"
#include "manager/GameDataManager.h"
#include "manager/UserDataManager.h"
#include "scene/BuySkillLayer.h"
#include "support/GameResources.h"

#include "engine/ui/Button.h"

#include <gtest/gtest.h>

namespace apptest {
namespace {

class FrontEndScreenRules : public FrontEndTest, public ::testing::WithParamInterface<const char*> {
protected:
    void checkScreen(const std::string& screen) {
        report.check(std::string(GetParam()) + " " + screen);
        screenshot(std::string("rules_") + GetParam() + "_" + screen);
    }
    screenrules::Report report;
};

TEST_P(FrontEndScreenRules, WelcomeShopAndToastsKeepTheirTextInsideTheirBoxes) {
    testsupport::ScopedGameLanguage language(GetParam());
    preparePlayer({.coins = 12345});
    enterWelcome();
    seconds(1.5f);
    checkScreen("welcome");
    // The network messages the game toasts.
    for (const char* id : {"NET_UNAVAILABLE", "NET_CHECK", "CONNECT_FAILED"}) {
        ASSERT_TRUE(ToastOverlay::showOnRunningScene(GameDataManager::message(id, id)));
        frames(2);
        checkScreen(std::string("toast_") + id);
    }
    seconds(ToastOverlay::SHOW_SECONDS + ToastOverlay::FADE_SECONDS + 0.1f);
    enterShop();
    seconds(1.5f);
    checkScreen("shop");

    // A skill not owned yet: its price on the buy button; short of coins, the pop-up that says
    // how many are missing.
    UserDataManager::getInstance()->setUserCoin(350);
    enterShop();
    seconds(1.5f);
    drag(engine::Vec2(300, 300), -150.0f); // skill 2, 400 coins
    seconds(1.0f);
    checkScreen("shop_price");
    engine::ui::Button* buy = shop()->getBuyButton();
    ASSERT_NE(buy, nullptr);
    tap(buy->convertToWorldSpace(engine::Vec2(buy->getContentSize().width / 2, buy->getContentSize().height / 2)));
    seconds(0.5f);
    ASSERT_NE(shop()->getChildByTag(BuySkillLayer::POPUP_TAG), nullptr);
    checkScreen("shop_coin_popup");
    EXPECT_TRUE(report.clean()) << report.text();
}

INSTANTIATE_TEST_SUITE_P(Languages, FrontEndScreenRules, ::testing::Values("en", "cn"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

} // namespace
} // namespace apptest
