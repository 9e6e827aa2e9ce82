/*
 * Checks the conversions between clock seconds, broken-down local time and text, and the
 * millisecond timing log. The results depend on two pieces of process-wide state, the TZ variable
 * and the engine clock, so tests that need them pin them with scoped objects first. Parsed times
 * go on into getTimeInSec, which reads them as local time.
 */
#include "platform/TimeUtils.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Pins the process's time zone for one test: central European time with its summer rule,
// written as a POSIX rule so no zone database is needed.
class FixedTimeZone {
public:
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    // tzset makes the C library take up the new zone.
    explicit FixedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            hadOld_ = true;
            old_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    // An unset TZ is removed again rather than set to an empty string, which would mean something
    // else to the C library.
    ~FixedTimeZone() {
        if (hadOld_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool hadOld_ = false;
    std::string old_;
};

// POSIX counts offsets west of Greenwich, so CET-1 is one hour ahead of UTC. Summer time runs from
// the last Sunday of March to the last Sunday of October.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST(TimeUtils, CurrentTimeIsTheClockInLocalTime) {
    FixedTimeZone zone(kCentralEurope);
    engine::ScopedManualClock clock(1454281199.75); // 2016-01-31 22:59:59 UTC
    struct tm out {};
    EXPECT_EQ(getCurrentTime(&out), "2016-01-31 23:59:59");
    // The fields hold the full year and a month from 1, unlike the standard struct tm, so they
    // don't suit mktime as they are.
    EXPECT_EQ(out.tm_year, 2016);
    EXPECT_EQ(out.tm_mon, 1);
    EXPECT_EQ(out.tm_mday, 31);
    EXPECT_EQ(out.tm_hour, 23);
    EXPECT_EQ(getCurrentTime(), "2016-01-31 23:59:59");
    EXPECT_EQ(getTimeInSec(out), 1454281199);
}

TEST(TimeUtils, ParsesTheTextFormAndLeavesMissingFieldsAtZero) {
    struct tm out {};
    // Stale values that parsing must clear, although the text has no such fields.
    out.tm_wday = 5;
    out.tm_isdst = 1;
    ASSERT_TRUE(parseTimeString("2016-02-29 07:08:09", &out));
    EXPECT_EQ(out.tm_year, 2016);
    EXPECT_EQ(out.tm_mon, 2);
    EXPECT_EQ(out.tm_mday, 29);
    EXPECT_EQ(out.tm_hour, 7);
    EXPECT_EQ(out.tm_min, 8);
    EXPECT_EQ(out.tm_sec, 9);
    EXPECT_EQ(out.tm_wday, 0);
    EXPECT_EQ(out.tm_isdst, 0);

    ASSERT_TRUE(parseTimeString("2017-03", &out));
    EXPECT_EQ(out.tm_year, 2017);
    EXPECT_EQ(out.tm_mon, 3);
    EXPECT_EQ(out.tm_mday, 0);
    EXPECT_EQ(out.tm_sec, 0);

    // Unreadable text still returns true with zeroed fields; a null output gives false.
    ASSERT_TRUE(parseTimeString("not a time", &out));
    EXPECT_EQ(out.tm_year, 0);
    EXPECT_FALSE(parseTimeString("2016-01-01 00:00:00", nullptr));
}

TEST(TimeUtils, SecondsDifferAcrossMonthEnds) {
    FixedTimeZone zone(kCentralEurope);
    struct Case {
        const char* earlier;
        const char* later;
        long seconds;
    };
    // No pair spans a clock change, so the differences equal those on the wall clock. February 28
    // 23:30 to March 1 00:30 is 25 hours, or 90000 seconds.
    const Case cases[] = {
        {"2016-01-31 23:00:00", "2016-02-01 01:00:00", 7200},
        {"2016-02-28 23:30:00", "2016-03-01 00:30:00", 90000}, // leap day between them
        {"2015-12-31 23:59:59", "2016-01-01 00:00:01", 2},
        {"2016-04-30 12:00:00", "2016-05-01 12:00:00", 86400},
    };
    for (const auto& c : cases) {
        struct tm earlier {
        }, later{};
        parseTimeString(c.earlier, &earlier);
        parseTimeString(c.later, &later);
        EXPECT_EQ(getTimeInSec(later) - getTimeInSec(earlier), c.seconds) << c.earlier;
    }
    struct tm start {};
    parseTimeString("2016-01-31 23:00:00", &start);
    EXPECT_EQ(getTimeInSec(start), 1454277600); // 22:00 UTC
}

TEST(TimeUtils, DurationsAsText) {
    struct Case {
        long seconds;
        const char* text;
    };
    // Hours don't wrap into days: 360000 / 3600 gives 100. Negative durations read as zero.
    const Case cases[] = {
        {0, "00:00:00"},
        {5, "00:00:05"},
        {59, "00:00:59"},
        {3725, "01:02:05"},
        {86399, "23:59:59"},
        {360000, "100:00:00"},
        {600, "00:10:00"},
        {-5, "00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseSecToString(c.seconds), c.text) << c.seconds;
}

TEST(TimeUtils, TimingLogReportsNowOrElapsed) {
    engine::ScopedManualClock clock(1000.5);
    engine::ScopedLogCapture capture;
    EXPECT_EQ(time_now("load", 0), 1000500);
    EXPECT_TRUE(capture.contains("[load] curr Time：1000500"));
    clock->advance(0.25);
    // A nonzero start still returns the current time, 1000750, while the log gets the difference,
    // 250.
    EXPECT_EQ(time_now("load", 1000500), 1000750);
    EXPECT_TRUE(capture.contains("[load] curr Run Time：250"));
    EXPECT_TRUE(capture.contains("[load] 当前运行的时间为：250"));
}

} // namespace
