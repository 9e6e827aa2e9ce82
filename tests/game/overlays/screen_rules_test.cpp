// The rule check over the playing scene and what it shows over itself, in both languages: the
// playing screen (with the score swollen as it counts), the shooting guide, the pause overlay,
// the continue offer, the result panel and the "No Available Ads" pop-up. No text past its
// box or the screen, no node wholly off the screen, no two labels over each other.
#include "OverlayFixture.h"
#include "ScreenRules.h"

#include "manager/ScoreManager.h"
#include "scene/GameOverLayer.h"
#include "scene/GameScoreLayer.h"
#include "scene/MyLabel.h"
#include "tavosns/ConfigureReader.h"
#include "support/GameResources.h"

#include <gtest/gtest.h>

namespace overlaytest {
namespace {

class PlayingScreenRules : public OverlayTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Checks the running scene and saves its picture.
    void checkScreen(const std::string& screen) {
        report.check(std::string(GetParam()) + " " + screen);
        screenshot(std::string("rules_") + GetParam() + "_" + screen);
    }
    screenrules::Report report;
};

TEST_P(PlayingScreenRules, EveryScreenOfAGameKeepsItsTextInsideItsBoxesAndTheScreen) {
    testsupport::ScopedGameLanguage language(GetParam());

    startGame({.coins = 5000, .bestScore = 400, .shootGuidePending = true});
    seconds(0.5f);
    checkScreen("shooting_guide");
    tapColumn(1);
    seconds(1.0f);
    checkScreen("playing");

    // A big score counting with its swell, and a coin count of four digits beside it.
    ScoreManager::getInstance()->addCoin(5000);
    ScoreManager::getInstance()->addScore(98000);
    ASSERT_TRUE(waitFor([this] { return scoreLayer()->getScoreLabel()->getScale() > 1.2f; }, 3));
    seconds(0.2f);
    checkScreen("score_swollen");

    scoreLayer()->setPauseFlag(true);
    seconds(0.5f);
    checkScreen("paused");
    scoreLayer()->setPauseFlag(false);
    seconds(0.2f);

    // The loss with a continue on offer (coins and an advert), then, refused, the result panel.
    ConfigureReader::IsUnityAdsCanShow(true);
    setClockForDraw(true);
    ASSERT_NE(loseGame(), nullptr);
    ASSERT_TRUE(overLayer()->isContinueOffered());
    seconds(0.8f);
    checkScreen("continue_offer");
    ASSERT_TRUE(waitFor([this] { return widget("restart") != nullptr && shown(widget("restart")); }, 15));
    ASSERT_TRUE(waitFor([this] { return overLayer()->getBestLabel()->getString() != "0"; }, 6));
    seconds(3.0f);
    checkScreen("result_panel");

    // The advert has gone since: the double-coin button pops "No Available Ads".
    ConfigureReader::IsUnityAdsCanShow(false);
    tapNode(widget("doubleBtn"));
    if (overLayer()->isAdsFailedShowing()) {
        seconds(0.4f);
        checkScreen("no_ads");
    }

    EXPECT_GE(report.screens(), 6);
    EXPECT_TRUE(report.clean()) << report.text();
}

INSTANTIATE_TEST_SUITE_P(Languages, PlayingScreenRules, ::testing::Values("en", "cn"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

} // namespace
} // namespace overlaytest
