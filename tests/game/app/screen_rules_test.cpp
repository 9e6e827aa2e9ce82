// The rule check over the front end, in both languages: the welcome screen, the skill shop,
// and a toast over the welcome screen with each message of the table the game may toast. No
// text past its picture or the screen, no node wholly off the screen, no two labels over each
// other.
#include "FrontEndFixture.h"
#include "ScreenRules.h"

#include "host/ToastOverlay.h"
#include "manager/GameDataManager.h"
#include "support/GameResources.h"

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
    EXPECT_TRUE(report.clean()) << report.text();
}

INSTANTIATE_TEST_SUITE_P(Languages, FrontEndScreenRules, ::testing::Values("en", "cn"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

} // namespace
} // namespace apptest
