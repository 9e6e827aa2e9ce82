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

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace overlaytest {
namespace {

class PlayingScreenRules : public OverlayTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Checks the running scene and saves its picture; the faults go to the list, named by screen.
    void checkScreen(const std::string& screen) {
        const std::string name = std::string(GetParam()) + " " + screen;
        for (const std::string& fault : screenrules::check(engine::Director::getInstance()->getRunningScene(),
                                                           engine::Director::getInstance()->getVisibleSize()))
            faults.push_back(name + ": " + fault);
        screenshot(std::string("rules_") + GetParam() + "_" + screen);
        ++screensChecked;
    }
    std::vector<std::string> faults;
    int screensChecked = 0;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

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

    EXPECT_GE(screensChecked, 6);
    EXPECT_TRUE(faults.empty()) << faults.size() << " broken rules:" << joined(faults);
}

INSTANTIATE_TEST_SUITE_P(Languages, PlayingScreenRules, ::testing::Values("en", "cn"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

} // namespace
} // namespace overlaytest
