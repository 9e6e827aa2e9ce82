// The timed coin reward, with a fixed local time zone and a fixed "now".
#include "PlayerStoreFixture.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "manager/CoinLedger.h"
#include "manager/UserDataManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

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

// The reward's three entries reach the file together or not at all: with the file refusing any
// one of them, the next start finds the player as before the reward (the reward still to take,
// no coins), never the coins without the time (a reward paid twice) or the time without the
// coins (a reward lost). In this session the reward stands, to be saved by a later write.
TEST_F(TimedRewardTest, TheRewardsTimeCountAndCoinsAreSavedTogetherOrNotAtAll) {
    const std::string refusedKeys[] = {"got_reward_last_time", "got_reward_count", encodedKey("userdata_coin")};
    for (const std::string& refused : refusedKeys) {
        SCOPED_TRACE("the file refuses " + refused);
        restartGame();
        user()->setUserCoin(50);
        user()->setIntegerForKey("got_reward_count", 2);
        store().setStringForKey("got_reward_last_time", "");
        ASSERT_TRUE(refuseWritesOf(refused));

        EXPECT_FALSE(user()->takeTimedReward(100));
        EXPECT_EQ(user()->getUserCoin(), 150);
        EXPECT_EQ(user()->getViewADsCount(), 3);

        {
            engine::ScopedLogCapture quiet; // the lost changes are logged at the close
            restartGame();
        }
        EXPECT_EQ(user()->getUserCoin(), 50);
        EXPECT_EQ(user()->getViewADsCount(), 2);
        EXPECT_EQ(store().getStringForKey("got_reward_last_time"), "");
        EXPECT_EQ(user()->getRestTimeRewardInSec(), 0);

        ASSERT_TRUE(acceptWritesAgain());
    }
}

TEST_F(TimedRewardTest, ATakenRewardIsSavedWholeAndWrittenInTheLedger) {
    user()->setUserCoin(50);
    user()->setIntegerForKey("got_reward_count", 2);
    EXPECT_TRUE(user()->takeTimedReward(100));
    const std::vector<CoinLedger::Entry>& ledger = CoinLedger::getInstance()->entries();
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0].reason, CoinLedger::Reason::ADVERT_AWARD);
    EXPECT_EQ(ledger[0].before, 50);
    EXPECT_EQ(ledger[0].after, 150);
    restartGame();
    EXPECT_EQ(user()->getUserCoin(), 150);
    EXPECT_EQ(user()->getViewADsCount(), 3);
    EXPECT_EQ(store().getStringForKey("got_reward_last_time"), "2016-01-31 23:59:30");
    EXPECT_EQ(user()->getRestTimeRewardInSec(), 1200);
}

} // namespace
