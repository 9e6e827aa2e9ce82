// The functions the Java host calls: each writes its log line and reaches the settings store.

#include "StoreStandIn.h"

#include "platform/HostExports.h"

#include "engine/base/Log.h"

namespace {
using HostExportsTest = StoreTest;

TEST_F(HostExportsTest, AdvertAnswersSetTheAvailableFlag) {
    engine::ScopedLogCapture log;
    EXPECT_FALSE(ConfigureReader::getInstance()->adsCanShow); // until the first answer
    // The exports are called as plain functions without a JVM, so there is no environment or class
    // to pass.
    Java_com_dadizeve_nativeactivity_AppActivity_canshow(nullptr, nullptr);
    EXPECT_TRUE(ConfigureReader::getInstance()->adsCanShow);
    // The flag is true at this point, so the call has to clear it; starting from false would prove
    // nothing.
    Java_com_dadizeve_nativeactivity_AppActivity_cannotshow(nullptr, nullptr);
    EXPECT_FALSE(ConfigureReader::getInstance()->adsCanShow);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"canshow", "cannotshow"}));
}

TEST_F(HostExportsTest, EndOfAdvertLiftsTheCurtainAndPays) {
    // These two lines put an award on the running advert. They are what adds the fourth entry, the
    // post, to the list below.
    ConfigureReader::getInstance()->setShowAdsState(2, 1);
    ConfigureReader::getInstance()->adsUnderWay = 1;
    engine::ScopedLogCapture log;
    Java_com_dadizeve_nativeactivity_AppActivity_UnityAdsLater(nullptr, nullptr);
    EXPECT_TRUE(log.contains("UnityAdsLater"));
    // The order is part of the check: barrier, music and scene come back first, and the award is
    // announced last.
    EXPECT_EQ(storeHost.asked, (std::vector<std::string>{"removeAdsBarrier", "resumeBackgroundMusic",
                                                         "resumeRunningScene", "post add_double_coin"}));
}

TEST_F(HostExportsTest, SaveRequestRunsTheSaveShortlyAfterAndReArmsTheAlarms) {
    engine::ScopedLogCapture log;
    Java_com_dadizeve_nativeactivity_AppActivity_pushHandle(nullptr, nullptr);
    EXPECT_TRUE(log.contains("pushHandle"));
    // The alarms are cleared before the new one is set. The other way round, "delAlarm 1" would
    // remove the alarm just added for Mia.
    EXPECT_EQ(storeHost.asked, (std::vector<std::string>{"after 0.01", "delAlarm 1", "delAlarm 2",
                                                         "delAlarm 3", "addAlarm Mia 1"}));
}

TEST_F(HostExportsTest, LifecycleReportsOnlyLog) {
    engine::ScopedLogCapture log;
    Java_com_dadizeve_nativeactivity_AppActivity_exitGame(nullptr, nullptr);
    Java_com_dadizeve_nativeactivity_AppActivity_SendMyDestroy(nullptr, nullptr);
    Java_com_dadizeve_nativeactivity_AppActivity_SucceedCallBack(nullptr, nullptr);
    Java_com_dadizeve_nativeactivity_AppActivity_FailCallBack(nullptr, nullptr);
    // The second line is the text SendMyDestroy logs. Comparing the full list shows one line per
    // call, in call order.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"ExitGame", "jnijnijnijnijnijnijnijnijnijnijnijnijnijnijnijni",
                                                     "SucceedCallBack", "FailCallBack"}));
    // An empty list means none of the four calls asked the store's host for anything.
    EXPECT_TRUE(storeHost.asked.empty());
}
} // namespace
