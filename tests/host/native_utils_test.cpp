// NativeUtils against a recording host: what each call sends (class, method, signature,
// arguments), what it gives back, and its defaults when the host lacks the method.

#include "RecordingJavaHost.h"

#include "platform/AdvertCurtain.h"
#include "platform/NativeUtils.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// The class name is in JNI form, with slashes. It is spelled out here, so a change to the class
// the calls are sent to makes the table below fail.
const std::string kActivity = "com/dadizeve/nativeactivity/AppActivity";

// One row of the table: the call to make and the single host call it must cause. The text in what
// labels a failure.
struct CallCase {
    const char* what;
    std::function<void()> call;
    std::string name;
    std::string signature;
    std::vector<JavaValue> args;
};

// The Java method is found by exact name and signature, so both are compared as literal text.
// Several names differ from the C++ side, such as getImei reaching GetIemi and onResultFeedback
// reaching OnEndLoading, and must change together with the Java class or not at all.
TEST(NativeUtilsCalls, EachCallReachesItsMethodWithItsSignatureAndArguments) {
    const std::vector<CallCase> cases = {
        {"showToast", [] { NativeUtils::showToast("头像上传失败>_<!!!"); }, "showToast", "(Ljava/lang/String;)V", {std::string("头像上传失败>_<!!!")}},
        {"onResultFeedback", [] { NativeUtils::onResultFeedback(false); }, "OnEndLoading", "(Z)V", {false}},
        {"checkNet", [] { NativeUtils::checkNet(); }, "checkNet", "(Ljava/lang/String;)I", {std::string()}},
        {"getImei", [] { NativeUtils::getImei(); }, "GetIemi", "()Ljava/lang/String;", {}},
        {"IsCanshowUnityAds", [] { NativeUtils::IsCanshowUnityAds(); }, "addVedioAdsCanShow", "()V", {}},
        {"addAlarm", [] { NativeUtils::addAlarm("Mia", 1); }, "addAlarm", "(Ljava/lang/String;I)V", {std::string("Mia"), 1}},
        {"delAlarm(id)", [] { NativeUtils::delAlarm(2); }, "delAlarm", "(I)V", {2}},
        {"addLifeAlarm", [] { NativeUtils::addLifeAlarm("life", 5); }, "addLifeAlarm", "(Ljava/lang/String;I)V", {std::string("life"), 5}},
        {"addAlias", [] { NativeUtils::addAlias("a"); }, "addAlias", "(Ljava/lang/String;)V", {std::string("a")}},
        {"onAdHandle", [] { NativeUtils::onAdHandle("x"); }, "OnAdHandle", "(Ljava/lang/String;)V", {std::string("x")}},
        {"showAlert", [] { NativeUtils::showAlert("T", "body"); }, "showAlert", "(Ljava/lang/String;Ljava/lang/String;)V", {std::string("T"), std::string("body")}},
        {"rateHandle", [] { NativeUtils::rateHandle(); }, "OnRateHandle", "()V", {}},
        {"shareHandle", [] { NativeUtils::shareHandle(3, 4); }, "OnShareHandle", "(II)V", {3, 4}},
        {"moreApp", [] { NativeUtils::moreApp(); }, "OnMoregameHander", "()V", {}},
        {"OpenFeedback", [] { NativeUtils::OpenFeedback(); }, "OnFeedbackHander", "()V", {}},
        {"checkNewVersions", [] { NativeUtils::checkNewVersions(); }, "OnCheckNewVersionsHander", "()V", {}},
        {"unlockAchievement", [] { NativeUtils::unlockAchievement("ach"); }, "unlockAchievement", "(Ljava/lang/String;)V", {std::string("ach")}},
        {"incrementAchievement", [] { NativeUtils::incrementAchievement("ach", 2); }, "incrementAchievement", "(Ljava/lang/String;I)V", {std::string("ach"), 2}},
        {"showAchievements", [] { NativeUtils::showAchievements(); }, "showAchievements", "()V", {}},
        {"showLeaderboard", [] { NativeUtils::showLeaderboard("lb"); }, "showLeaderboard", "(Ljava/lang/String;)V", {std::string("lb")}},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new host for each row starts with an empty recording, so the count of exactly one
        // belongs to this call alone.
        RecordingJavaHost host;
        c.call();
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_EQ(host.calls[0].className, kActivity);
        EXPECT_EQ(host.calls[0].name, c.name);
        EXPECT_EQ(host.calls[0].signature, c.signature);
        EXPECT_EQ(host.calls[0].args, c.args);
    }
}

// These functions exist on the C++ side but send nothing to Java. The log line at the end shows
// that signIn did run, so the empty recording isn't just a call that never happened.
TEST(NativeUtilsCalls, SignInAndRecordingCallsReachNothing) {
    RecordingJavaHost host;
    engine::ScopedLogCapture log;
    NativeUtils::signIn();
    EXPECT_FALSE(NativeUtils::isSignedIn());
    NativeUtils::signOut();
    NativeUtils::submitScore("board", 10);
    NativeUtils::showLeaderboards();
    NativeUtils::rateAlert();
    NativeUtils::startRecording();
    NativeUtils::stopRecording();
    NativeUtils::pauseRecording();
    NativeUtils::resumeRecording();
    NativeUtils::showEveryplaySharingModal();
    NativeUtils::showEveryplay();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(log.contains("NativeUtils::signIn()"));
}

// The overload without an id becomes three separate host calls, where delAlarm(id) makes one.
TEST(NativeUtilsCalls, DelAlarmClearsOneTwoThreeInOrder) {
    RecordingJavaHost host;
    NativeUtils::delAlarm();
    ASSERT_EQ(host.calls.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(host.calls[i].name, "delAlarm");
        EXPECT_EQ(host.calls[i].args, std::vector<JavaValue>{i + 1});
    }
}

TEST(NativeUtilsAnswers, HostAnswersComeBack) {
    RecordingJavaHost host;
    host.answers["checkNet"] = 0;
    EXPECT_EQ(NativeUtils::checkNet(), 0);
    // 7 must come back as 7: the host's number is passed on as it is, not reduced to 0 or 1.
    host.answers["checkNet"] = 7;
    EXPECT_EQ(NativeUtils::checkNet(), 7);
    host.answers["GetIemi"] = std::string("设备-42");
    engine::ScopedLogCapture log;
    EXPECT_EQ(NativeUtils::getImei(), "设备-42");
    // The device id is the account's proof of ownership: read, never logged.
    EXPECT_TRUE(log.contains("NativeUtils::getImei() //// device id read"));
    EXPECT_FALSE(log.contains("设备-42"));
    // An empty JavaValue stands for Java's null and becomes an empty string, so callers get a
    // usable string either way.
    host.answers["GetIemi"] = JavaValue{}; // the host returned null
    EXPECT_EQ(NativeUtils::getImei(), "");
}

TEST(NativeUtilsAnswers, MissingMethodsGiveDefaultsAndALogLine) {
    RecordingJavaHost host;
    // The host is installed but lacks these methods, unlike the case below where there is no host
    // at all. Callers see the same defaults in both: 0 for the network and an empty device id.
    host.missing = {"checkNet", "GetIemi", "showToast"};
    engine::ScopedLogCapture log;
    EXPECT_EQ(NativeUtils::checkNet(), 0);
    EXPECT_EQ(NativeUtils::getImei(), "");
    EXPECT_TRUE(log.contains("NativeUtils::getImei() //// no device id"));
    EXPECT_TRUE(log.contains("GetIemi"));
    NativeUtils::showToast("nobody listens");
    EXPECT_TRUE(host.calls.empty());
}

TEST(NativeUtilsAnswers, NoHostInstalledGivesDefaults) {
    // This relies on earlier tests' hosts having uninstalled themselves when destroyed. A leftover
    // host would answer the calls and hide the defaults.
    ASSERT_EQ(getJavaHost(), nullptr);
    engine::ScopedLogCapture log;
    EXPECT_EQ(NativeUtils::checkNet(), 0);
    EXPECT_EQ(NativeUtils::getImei(), "");
    // A call without a result must also get through with no host, leaving a log line and nothing
    // else.
    NativeUtils::delAlarm();
    EXPECT_TRUE(log.contains("none installed"));
}

// Writes its raise into the same journal the host's calls go to, so the order shows.
class JournalCurtain : public IAdvertCurtain {
public:
    // The curtain registers itself by pointer and clears the registration in its destructor, so
    // NativeUtils never keeps a pointer to a destroyed curtain. The host it writes to must outlive
    // it.
    explicit JournalCurtain(RecordingJavaHost& host) : host_(host) { setAdvertCurtain(this); }
    ~JournalCurtain() override { setAdvertCurtain(nullptr); }
    // The entry has an empty class and signature, which tells it apart from a real host call.
    void raise() override { host_.calls.push_back({"", "curtain", "", {}}); }

private:
    RecordingJavaHost& host_;
};

TEST(NativeUtilsAdverts, TheCurtainGoesUpBeforeTheHostIsAskedForTheAdvert) {
    RecordingJavaHost host;
    {
        JournalCurtain curtain(host);
        NativeUtils::showUnityAds();
        ASSERT_EQ(host.calls.size(), 2u);
        EXPECT_EQ(host.calls[0].name, "curtain");
        EXPECT_EQ(host.calls[1].name, "addVedioAds");
        EXPECT_EQ(host.calls[1].signature, "()V");
    }
    // The two entries from the first half are still recorded and would spoil the count of one
    // below.
    host.calls.clear();
    engine::ScopedLogCapture log;
    NativeUtils::showUnityAds(); // no curtain: the advert is still asked for
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].name, "addVedioAds");
    EXPECT_TRUE(log.contains("no advert curtain"));
}

TEST(NativeUtilsText, TrimsAndNumbers) {
    struct TrimCase {
        std::string in, left, right, both;
    };
    const std::vector<TrimCase> trims = {
        {"", "", "", ""},
        {"   ", "", "", ""},
        {" \t\n name \r\n", "name \r\n", " \t\n name", "name"},
        {"a b", "a b", "a b", "a b"},
        {" 名字 ", "名字 ", " 名字", "名字"}, // bytes of UTF-8 are not white space
        {"\v\fx", "x", "\v\fx", "x"},
    };
    for (const TrimCase& c : trims) {
        SCOPED_TRACE(c.in);
        // Each function changes the string it is given, so each gets its own copy of the input.
        std::string left = c.in, right = c.in, both = c.in;
        EXPECT_EQ(NativeUtils::Ltrim(left), c.left);
        EXPECT_EQ(NativeUtils::Rtrim(right), c.right);
        // Trim returns a reference to its argument. Both the content and the address are checked,
        // since a returned copy could hold the right text and leave the caller's string untrimmed.
        std::string& same = NativeUtils::Trim(both);
        EXPECT_EQ(both, c.both);
        EXPECT_EQ(&same, &both); // in place
    }
    // White space around a number is allowed, but the rest must be one complete decimal number: "
    // 12 " passes, while "1 2", "12abc" and the unfinished exponent "1e" fail. Hexadecimal is
    // refused, which a plain strtod would accept.
    const std::vector<std::pair<std::string, bool>> numbers = {
        {"12", true},
        {" 12 ", true},
        {"-3.5e2", true},
        {"0x10", false},
        {"12abc", false},
        {"", false},
        {"   ", false},
        {"1 2", false},
        {".5", true},
        {"abc", false},
        {"1e", false},
    };
    for (const auto& [text, expected] : numbers) {
        EXPECT_EQ(NativeUtils::isNum(text), expected) << '"' << text << '"';
    }
}
} // namespace
