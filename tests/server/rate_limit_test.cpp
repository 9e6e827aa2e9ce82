// Rate limits: token buckets by key with bounded memory, and the server refusing a flood from
// one address or one device with errcode 9 ("try later") while other players go through.

#include "ServerFixture.h"

#include "server/limits/RateLimits.h"
#include "server/limits/TokenBucketTable.h"

using namespace servertest;
using gameserver::BucketRate;
using gameserver::TokenBucketTable;

TEST(TokenBucketTableTest, SpendsTheBurstEarnsBackOverTimeAndKeysAreApart) {
    // One token a second, at most three saved up, and room for 1000 keys, far more than the two
    // used here.
    TokenBucketTable table(BucketRate{1, 3}, 1000);
    // The time is passed to each take, so hours can go by without waiting.
    const auto start = TokenBucketTable::Clock::time_point{} + std::chrono::hours(1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(table.take("a", start)) << i;
    EXPECT_FALSE(table.take("a", start)) << "the burst is spent";
    EXPECT_TRUE(table.take("b", start)) << "another key has its own bucket";
    // After 900 ms only 0.9 of a token is back, which does not pay for a take. By 1900 ms at least
    // one whole token is there. Spending it leaves at most 0.9, so the next take at the same
    // moment is refused.
    EXPECT_FALSE(table.take("a", start + std::chrono::milliseconds(900)));
    EXPECT_TRUE(table.take("a", start + std::chrono::milliseconds(1900))) << "one token a second";
    EXPECT_FALSE(table.take("a", start + std::chrono::milliseconds(1900)));
    // Never more than the burst, however long the key waited.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(table.take("a", start + std::chrono::hours(5))) << i;
    // Five hours at one token a second would be about 18,000 tokens, but the bucket holds 3, so
    // the fourth take fails.
    EXPECT_FALSE(table.take("a", start + std::chrono::hours(5)));
}

TEST(TokenBucketTableTest, AFloodOfKeysStaysWithinTheBound) {
    // With nothing earned back and a burst of 1, a held key is refused on its second take, while a
    // forgotten key would start again with a full bucket. That makes the last take of this test
    // show whether its key is still held.
    TokenBucketTable table(BucketRate{0, 1}, 64);
    for (int i = 0; i < 10000; ++i) table.take("device-" + std::to_string(i));
    EXPECT_LE(table.keys(), 64u);
    // Rules out meeting the bound by ending up with an empty table.
    EXPECT_GT(table.keys(), 0u);
    // A key just used is held (and so still limited); the oldest ones were forgotten.
    EXPECT_FALSE(table.take("device-9999"));
}

TEST(RateLimitSettingsTest, ReadsSettingsAndRefusesNonsense) {
    gameserver::RateLimitSettings settings;
    EXPECT_TRUE(settings.apply("upload.device=120/40"));
    // A reference, not a copy, so the check after the refused settings reads what the object holds
    // by then.
    const auto& upload = settings.limits[static_cast<std::size_t>(gameserver::RateClass::Upload)];
    // The rate is written per minute and kept per second: 120 / 60 = 2. The burst is kept as
    // written.
    EXPECT_DOUBLE_EQ(upload.perDevice.perSecond, 2.0);
    EXPECT_DOUBLE_EQ(upload.perDevice.burst, 40.0);
    // Among these are a missing burst, an unknown scope, an unknown class, a negative rate and a
    // rate that is no number.
    for (const char* bad : {"upload.device=120", "upload.phone=1/1", "uploads.device=1/1", "upload.device=-1/4",
                            "upload.device=a/4", "upload=1/1", ""})
        EXPECT_FALSE(settings.apply(bad)) << bad;
    EXPECT_DOUBLE_EQ(upload.perDevice.burst, 40.0) << "a refused setting changes nothing";
}

using RateLimitTest = ServerFixture;

TEST_F(RateLimitTest, AFloodOfNewAccountsFromOneAddressIsRefusedWhileAnotherAddressGoesThrough) {
    // Set before the restart, so that the server answering the flood runs with this limit.
    ASSERT_TRUE(settings().rateLimits.apply("new-account.address=0/5"));
    restartServer();
    int made = 0;
    int refused = 0;
    for (int i = 0; i < 20; ++i) {
        // A new device each time, so the address is what the 20 requests share and a limit by
        // device would not stop them.
        auto flooder = client("flood-" + std::to_string(i));
        const int code = flooder->guestLogin("Flood").errcode();
        EXPECT_TRUE(code == 0 || code == 9) << code;
        (code == 0 ? made : refused) += 1;
    }
    // The counts are exact, however slow the run, because a rate of 0 gives nothing back: 5 tokens
    // let 5 accounts through and the other 15 requests get 9.
    EXPECT_EQ(made, 5);
    EXPECT_EQ(refused, 15);
    EXPECT_EQ(databaseRows("SELECT count(*) FROM players"), (std::vector<std::vector<std::string>>{{"5"}}))
        << "a refused request does nothing";

    auto player = client("another-player");
    // Another loopback address, so one machine can act as two sources. The first address has no
    // tokens left by now.
    player->useLocalAddress("127.0.0.2");
    const int uid = player->newGuest("Ann");
    ASSERT_GT(uid, 0) << "another address is not held back by the flood";
    EXPECT_EQ(player->uploadScore(uid, 1, 100).errcode(), 0);
}

TEST_F(RateLimitTest, AFloodFromOneDeviceIsRefusedWhileAnotherPlayerGoesThrough) {
    ASSERT_TRUE(settings().rateLimits.apply("upload.device=0/10"));
    ASSERT_TRUE(settings().rateLimits.apply("login.device=0/3"));
    ASSERT_TRUE(settings().rateLimits.apply("feedback.device=0/2"));
    restartServer();
    auto flooder = client("flooding-phone");
    auto player = client("calm-phone");
    const int flooding = flooder->newGuest("Flo");
    const int calm = player->newGuest("Cal");
    ASSERT_GT(flooding, 0);
    ASSERT_GT(calm, 0);
    // Spends all ten upload tokens. The scores rise, so the best held afterwards is 10.
    for (int score = 1; score <= 10; ++score) ASSERT_EQ(flooder->uploadScore(flooding, 1, score).errcode(), 0);
    // 11 would be a new best, so if the refused upload were stored, the score read below would be
    // 11.
    EXPECT_EQ(flooder->uploadScore(flooding, 1, 11).errcode(), 9);
    EXPECT_EQ(player->uploadScore(calm, 1, 5).errcode(), 0) << "the same address, another player";
    // The refused upload was not kept.
    EXPECT_EQ((*player->playerRank(1, flooding).statusMember())["score"].GetInt64(), 10);

    // Creating the guest already took one of the three login tokens, so two logins pass and the
    // next is refused. That they pass at all after the uploads ran out shows that each kind of
    // request has its own bucket.
    EXPECT_EQ(flooder->guestLogin("Flo", flooding).errcode(), 0);
    EXPECT_EQ(flooder->guestLogin("Flo", flooding).errcode(), 0);
    EXPECT_EQ(flooder->guestLogin("Flo", flooding).errcode(), 9) << "the first login and two more";
    EXPECT_EQ(player->guestLogin("Cal", calm).errcode(), 0);

    // Feedback names its device in a form field, feedback.imei. The same form is sent three times,
    // so only the burst of 2 sets the third apart.
    const std::map<std::string, std::string> feedback = {{"feedback.ptcode", kProductCode},
                                                         {"feedback.fkcontent", "hello"},
                                                         {"feedback.imei", flooder->device()},
                                                         {"feedback.phonetype", "2"}};
    EXPECT_EQ(flooder->action("userfeedbacksave.action", feedback).errcode(), 0);
    EXPECT_EQ(flooder->action("userfeedbacksave.action", feedback).errcode(), 0);
    EXPECT_EQ(flooder->action("userfeedbacksave.action", feedback).errcode(), 9);
}
