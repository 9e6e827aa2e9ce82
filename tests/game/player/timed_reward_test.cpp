// The timed coin reward, with a fixed local time zone and a fixed "now".
#include "PlayerStoreFixture.h"

#include "engine/base/Clock.h"
#include "manager/UserDataManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Eight hours east of UTC, no daylight saving.
constexpr const char* kZone = "TST-8";
// 2016-01-31 23:59:30 in that zone (15:59:30 UTC).
constexpr double kLastSecondsOfJanuary = 1454255970.0;

class TimedRewardTest : public PlayerStoreFixture {
protected:
    void SetUp() override {
        PlayerStoreFixture::SetUp();
        // TZ belongs to the whole process. It is remembered only when set, so that tearing down
        // can tell a zone to put back from a variable to remove.
        if (const char* zone = std::getenv("TZ")) previousZone_ = zone;
        ::setenv("TZ", kZone, 1);
        ::tzset();
    }
    void TearDown() override {
        if (previousZone_) ::setenv("TZ", previousZone_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
        PlayerStoreFixture::TearDown();
    }
    UserDataManager* user() { return UserDataManager::getInstance(); }
    // Takes one reward now, as the end-of-game layer does.
    void takeReward() {
        user()->setRewardTime();
        user()->addViewADsCount();
    }

    // Made with the fixture object, so "now" is already fixed when SetUp opens the store.
    engine::ScopedManualClock clock_{kLastSecondsOfJanuary};

private:
    std::optional<std::string> previousZone_;
};

TEST_F(TimedRewardTest, StoredTimeIsLocalTextWithFullYearAndMonthFromOne) {
    user()->setRewardTime();
    EXPECT_EQ(store().getStringForKey("got_reward_last_time"), "2016-01-31 23:59:30");
}

TEST_F(TimedRewardTest, WaitGrowsWithEachRewardAndStaysAtFiveHours) {
    EXPECT_EQ(user()->getRestTimeRewardInSec(), 0); // none taken yet

    const int waits[] = {300, 600, 1200, 3600, 7200, 18000, 18000, 18000};
    for (int taken = 1; taken <= 8; ++taken) {
        takeReward();
        // Traced for the third reward: 1200 at once, 1199 a second later, and -1 after another
        // 1200 seconds. The next reward is taken at that point, and from the sixth on the wait
        // stays 18000.
        EXPECT_EQ(user()->getRestTimeRewardInSec(), waits[taken - 1]) << "after reward " << taken;
        clock_->advance(1);
        EXPECT_EQ(user()->getRestTimeRewardInSec(), waits[taken - 1] - 1) << "after reward " << taken;
        clock_->advance(waits[taken - 1]);
        EXPECT_LE(user()->getRestTimeRewardInSec(), 0) << "after reward " << taken;
    }
}

TEST_F(TimedRewardTest, ElapsedTimeCrossesTheMonthEnd) {
    takeReward();        // 2016-01-31 23:59:30
    clock_->advance(40); // 2016-02-01 00:00:10
    EXPECT_EQ(user()->getRestTimeRewardInSec(), 300 - 40);
}

TEST_F(TimedRewardTest, ElapsedTimeCrossesTheYearEnd) {
    clock_->set(1483199970.0); // 2016-12-31 23:59:30 in the zone
    takeReward();
    clock_->advance(3600); // 2017-01-01 00:59:30
    // The result is 300 - 3600 = -3300: an overdue reward is not clamped to zero, so callers have
    // to treat zero and below alike.
    EXPECT_EQ(user()->getRestTimeRewardInSec(), 300 - 3600);
}

TEST_F(TimedRewardTest, ClockSetBackMakesTheWaitLonger) {
    takeReward();
    clock_->advance(-100);
    // Elapsed time is -100 seconds here, and subtracting it from 300 gives 400.
    EXPECT_EQ(user()->getRestTimeRewardInSec(), 400);
}

TEST_F(TimedRewardTest, DamagedStoredTimeLeavesTheRewardAvailable) {
    user()->addViewADsCount();
    // Pins the count at 1, for which a readable recent time would mean a wait of up to 300
    // seconds.
    user()->setIntegerForKey("got_reward_count", 1);
    store().setStringForKey("got_reward_last_time", "not a time");
    EXPECT_LE(user()->getRestTimeRewardInSec(), 0);
}

} // namespace
