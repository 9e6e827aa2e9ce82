// The analytics events: which Java class, method and signature each reaches, with which
// identifier, label and bonus values.

#include "RecordingJavaHost.h"

#include "platform/UmengUtil.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Class names are in the slash form that JNI uses.
const std::string kHelper = "com/umeng/analytics/mobclick/game/MobClickCppHelper";
const std::string kGameAgent = "com/umeng/analytics/game/UMGameAgent";

// Each case pairs a call with the identifier and label it must send. Events without a label still
// pass a second argument, a default JavaValue, since the signature takes two strings. The
// game-over score travels as decimal text, so -12 becomes "-12".
TEST(AnalyticsEvents, EachEventSendsItsIdentifierAndLabel) {
    const JavaValue none;
    const std::vector<std::tuple<std::function<void()>, std::string, JavaValue>> cases = {
        {[] { UmengUtil::ClickEvent(); }, "Click", none},
        {[] { UmengUtil::GameOverEvent(345); }, "GameOver", std::string("345")},
        {[] { UmengUtil::GameOverEvent(-12); }, "GameOver", std::string("-12")},
        {[] { UmengUtil::BuySkillEvent(); }, "BuySkill", none},
        {[] { UmengUtil::UseSkillEvent(); }, "UseSkillEvent", none},
        {[] { UmengUtil::ClickContinueBtnByAdsEvent(); }, "ClickContinueBtnByAds", none},
        {[] { UmengUtil::ClickContinueBtnByCoinEvent(); }, "ClickContinueBtnByCoin", none},
        {[] { UmengUtil::ClickDoubleBtnEvent(); }, "ClickDoubleBtn", none},
        {[] { UmengUtil::ClickRewwardBtnEvent(); }, "ClickRewwardBtn", none},
    };
    for (const auto& [send, id, label] : cases) {
        SCOPED_TRACE(id);
        // The host installs itself when built and removes itself at the end of the pass, so each
        // case starts with an empty call list.
        RecordingJavaHost host;
        send();
        // Stops here on a wrong count, because the lines below index the first call.
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_EQ(host.calls[0].className, kHelper);
        EXPECT_EQ(host.calls[0].name, "event");
        EXPECT_EQ(host.calls[0].signature, "(Ljava/lang/String;Ljava/lang/String;)V");
        EXPECT_EQ(host.calls[0].args, (std::vector<JavaValue>{id, label}));
    }
}

// The first argument picks the form. Kinds 1 and 2 send only the amount, as a double, and the
// kind: (2, 30) arrives as 30.0 and 2, with the name and count left out.
TEST(AnalyticsEvents, BonusesByKind) {
    {
        RecordingJavaHost host;
        UmengUtil::BonusCoinEvent(1, 1, nullptr, 1); // what a cancelled coin cell sends
        UmengUtil::BonusCoinEvent(2, 30, nullptr, 1);
        ASSERT_EQ(host.calls.size(), 2u);
        EXPECT_EQ(host.calls[0].className, kGameAgent);
        EXPECT_EQ(host.calls[0].signature, "(DI)V");
        EXPECT_EQ(host.calls[0].args, (std::vector<JavaValue>{1.0, 1}));
        EXPECT_EQ(host.calls[1].args, (std::vector<JavaValue>{30.0, 2}));
    }
    {
        RecordingJavaHost host;
        // Kind 3 uses the longer signature: name, count, amount, kind. A null name is sent as an
        // empty string.
        UmengUtil::BonusCoinEvent(3, 5, "bomb", 2);
        UmengUtil::BonusCoinEvent(3, 5, nullptr, 2);
        ASSERT_EQ(host.calls.size(), 2u);
        EXPECT_EQ(host.calls[0].className, kGameAgent);
        EXPECT_EQ(host.calls[0].name, "bonus");
        EXPECT_EQ(host.calls[0].signature, "(Ljava/lang/String;IDI)V");
        EXPECT_EQ(host.calls[0].args, (std::vector<JavaValue>{std::string("bomb"), 2, 5.0, 3}));
        EXPECT_EQ(host.calls[1].args, (std::vector<JavaValue>{std::string(), 2, 5.0, 3}));
    }
    // Kinds outside 1 to 3 make no Java call at all.
    for (int kind : {0, 4, -1}) {
        RecordingJavaHost host;
        UmengUtil::BonusCoinEvent(kind, 1, nullptr, 1);
        EXPECT_TRUE(host.calls.empty()) << kind;
    }
}

TEST(AnalyticsEvents, AMissingAnalyticsClassSendsNothingAndDoesNotFail) {
    RecordingJavaHost host;
    // The recording host answers false for these names before it logs anything, so the list stays
    // empty and the test shows that both senders return normally after a failed call.
    host.missing = {"event", "bonus"};
    UmengUtil::GameOverEvent(1);
    UmengUtil::BonusCoinEvent(1, 1, nullptr, 1);
    EXPECT_TRUE(host.calls.empty());
}
} // namespace
