// The counting label and the energy bar.
#include "GameSceneFixture.h"

#include "data/Constant.h"
#include "scene/EnergyBar.h"
#include "scene/MyLabel.h"

#include "engine/core/Scene.h"
#include "engine/render/DefaultFont.h"
#include "engine/render/SpriteFrameCache.h"

#include <vector>

namespace scenetest {
namespace {

// Runs the score label and the energy bar in a live scene, frame by frame, and checks what they
// show on the way to a target as well as where they stop. Label tests set their options first and
// then call setScore, reading the text while the count runs. Bar tests give a target to
// setAimIntegral and step frames until the shown value has followed it. Exact frame counts matter,
// because both widgets move by a fixed step per frame or time gap.
class CountingLabelTest : public GameSceneTest {
protected:
    MyLabel* makeLabel(const char* text) {
        MyLabel* label = MyLabel::createWithTTF(text, engine::kDefaultFontFile, 50);
        if (label != nullptr) director()->getRunningScene()->addChild(label);
        return label;
    }
    // The texts the label shows frame by frame until it stops changing for a while.
    std::vector<std::string> texts(MyLabel* label, int frameCount) {
        std::vector<std::string> seen;
        for (int i = 0; i < frameCount; ++i) {
            frames(1);
            // A text held over several frames is listed once. Sampling comes after the frame, so
            // the text from before the first frame is missing unless it is still shown then.
            if (seen.empty() || seen.back() != label->getString()) seen.push_back(label->getString());
        }
        return seen;
    }
};

TEST_F(CountingLabelTest, ASwellingScoreCountsInStepsOfTenAndLandsOnTheTarget) {
    MyLabel* label = makeLabel("0");
    ASSERT_NE(label, nullptr);
    label->setIncreaseSpeed(10);
    label->setScore(35);
    // It swells first; the number changes only once the scale is 1.9 or more.
    frames(3);
    EXPECT_EQ(label->getString(), "0");
    EXPECT_GT(label->getScale(), 1.0f);
    const std::vector<std::string> seen = texts(label, 30);
    // The leading "0" is there because the label is still swelling when sampling starts. From 30 a
    // full step would give 40, so the last step is cut to 5 and lands on 35.
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "10", "20", "30", "35"}));
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
    EXPECT_FALSE(label->isCounting());
}

TEST_F(CountingLabelTest, ALowerTargetCountsDownAndTheShownValueItselfChangesNothing) {
    MyLabel* label = makeLabel("25");
    ASSERT_NE(label, nullptr);
    // Without the swelling the count moves on the very first frame, which is why the list below
    // starts at 15 and not at 25.
    label->setEnlarge(false);
    label->setIncreaseSpeed(10);
    label->setScore(3);
    EXPECT_EQ(texts(label, 10), (std::vector<std::string>{"15", "5", "3"}));
    label->setScore(3);
    frames(5);
    EXPECT_EQ(label->getString(), "3");
    EXPECT_FALSE(label->isCounting());
}

TEST_F(CountingLabelTest, APrefixIsKeptAndTheFinishCallbackComesOnce) {
    MyLabel* label = makeLabel("+0");
    ASSERT_NE(label, nullptr);
    label->setPrefix("+");
    label->setEnlarge(false);
    label->setIncreaseSpeed(3);
    int finished = 0;
    label->setFinishCallback([&finished]() { ++finished; });
    label->setScore(7);
    EXPECT_EQ(texts(label, 10), (std::vector<std::string>{"+3", "+6", "+7"}));
    EXPECT_EQ(finished, 1);
}

TEST_F(CountingLabelTest, TheTimeModeCountsASecondDownPerStepShownAsAClock) {
    MyLabel* label = makeLabel("");
    ASSERT_NE(label, nullptr);
    label->setMode(MyLabel::MODE_TIME);
    label->setGapSecond(1.0f);
    label->setPrefix("wait ");
    label->setScore(3662);
    // Just over one gap of a second, so exactly one step is taken: 3662 becomes 3661, which is 1
    // hour, 1 minute and 1 second.
    seconds(1.02f);
    EXPECT_EQ(label->getString(), "wait 01:01:01");
    EXPECT_EQ(label->getScore(), 3661);
    label->setScore(1);
    // Three gaps pass but only one second is left to count, so this also checks that the clock
    // stops at zero and does not go negative.
    seconds(3);
    EXPECT_EQ(label->getString(), "wait 00:00:00");
    EXPECT_EQ(label->getScore(), 0);
}

TEST_F(CountingLabelTest, AMissingFontMakesNoLabel) {
    EXPECT_EQ(MyLabel::createWithTTF("0", "fonts/none.TTF", 20), nullptr);
}

class EnergyBarTest : public GameSceneTest {
protected:
    EnergyBar* makeBar() {
        // The frames must be in the cache before the bar is created, because the bar looks up its
        // picture there by frame name.
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("plist/atlas_0.plist");
        Constant::sType = 1;
        EnergyBar* bar = EnergyBar::createWithSpriteFrameName("color_1.png", SkillManager::SKILL_ROW);
        if (bar == nullptr) return nullptr;
        bar->setMaxIntegral(100);
        director()->getRunningScene()->addChild(bar);
        return bar;
    }
};

TEST_F(EnergyBarTest, TheBarFillsAPointAFrameAndIsFullOnlyPastTheCost) {
    EnergyBar* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    const int cost = bar->getCostEnergy();
    ASSERT_GT(cost, 0);
    // One point past the cost, so that the frame on which the bar equals the cost and the frame on
    // which it exceeds it can be checked apart.
    bar->setAimIntegral(cost + 1);
    frames(cost);
    EXPECT_EQ(bar->getShownIntegral(), cost);
    EXPECT_FALSE(bar->getFull());
    frames(1);
    EXPECT_EQ(bar->getShownIntegral(), cost + 1);
    EXPECT_TRUE(bar->getFull());
    EXPECT_EQ(played("useSkill.mp3"), 1);
    EXPECT_EQ(bar->getUseCount(), 1);
    EXPECT_FLOAT_EQ(bar->getContentSize().width, (cost + 1) / 100.0f * 540.0f);
}

TEST_F(EnergyBarTest, AfterAUseTheBarDrainsTenAFrameAndFillsAgain) {
    EnergyBar* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    const int cost = bar->getCostEnergy();
    bar->setAimIntegral(100);
    frames(100);
    ASSERT_TRUE(bar->getFull());
    // The use count is a whole-number division: a cost of 30, for example, would give 3 uses from
    // 100 points.
    EXPECT_EQ(bar->getUseCount(), 100 / cost);
    // What the skill bar does when it fires.
    bar->stopAllActions();
    bar->setAimIntegral(100 - cost);
    bar->setFull(false);
    // The rest left after one use must itself exceed the cost, or the bar could not become full a
    // second time below.
    ASSERT_GT(100 - cost, cost + 10);
    frames(1);
    EXPECT_EQ(bar->getShownIntegral(), 90);
    while (bar->getShownIntegral() > 100 - cost) frames(1);
    EXPECT_EQ(bar->getShownIntegral(), 100 - cost);
    EXPECT_FALSE(bar->getFull());
    // The next filling step passes the cost again: full, and it settles on what is owned.
    frames(1);
    EXPECT_TRUE(bar->getFull());
    // One sound for the first filling and one for this one; climbing on to 100 earlier added none,
    // though it covered more than one use.
    EXPECT_EQ(played("useSkill.mp3"), 2);
    frames(30);
    EXPECT_EQ(bar->getShownIntegral(), 100 - cost);
}

TEST_F(EnergyBarTest, TheTargetIsCappedAtTheMaximum) {
    EnergyBar* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    bar->setAimIntegral(150);
    EXPECT_EQ(bar->getAimIntegral(), 100);
}

} // namespace
} // namespace scenetest
