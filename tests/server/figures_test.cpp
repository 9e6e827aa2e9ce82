// The figures the operator's /metrics shows of the work below the front, read in one call:
// rate-limit refusals by kind and by the bucket that refused, and the writes the commits
// carried.

#include "ServerFixture.h"

#include "server/limits/RateLimits.h"

#include <gtest/gtest.h>

#include <numeric>

namespace servertest {
namespace {

using FiguresTest = ServerFixture;

TEST_F(FiguresTest, RefusalsAreCountedByKindAndBucketAndCommitsByTheWritesTheyCarried) {
    ASSERT_TRUE(settings().rateLimits.apply("upload.device=0/3"));
    ASSERT_TRUE(settings().rateLimits.apply("new-account.address=0/1"));
    restartServer();
    const gameserver::ServerFigures before = server().figures();
    auto phone = client("counted-phone");
    const int uid = phone->newGuest("Cy");
    ASSERT_GT(uid, 0);
    int uploadsKept = 0;
    for (int score = 1; score <= 5; ++score) uploadsKept += phone->uploadScore(uid, 1, score).errcode() == 0;
    EXPECT_EQ(uploadsKept, 3);
    for (const char* device : {"second-phone", "third-phone"}) {
        EXPECT_EQ(client(device)->guestLogin("New").errcode(), 9) << "the address has spent its one new account";
    }

    const gameserver::ServerFigures after = server().figures();
    using gameserver::RateClass;
    for (std::size_t kind = 0; kind < gameserver::kRateClassCount; ++kind) {
        const auto name = gameserver::rateClassName(static_cast<RateClass>(kind));
        const std::uint64_t byDevice = kind == static_cast<std::size_t>(RateClass::Upload) ? 2 : 0;
        const std::uint64_t byAddress = kind == static_cast<std::size_t>(RateClass::NewAccount) ? 2 : 0;
        EXPECT_EQ(after.rateLimitRefusals.byDevice[kind] - before.rateLimitRefusals.byDevice[kind], byDevice) << name;
        EXPECT_EQ(after.rateLimitRefusals.byAddress[kind] - before.rateLimitRefusals.byAddress[kind], byAddress) << name;
    }

    // On SQLite every write goes through the one writer: the account, its session and the
    // three kept uploads at least, and the batch sizes add up to the commits.
    if (server().sqliteStore() != nullptr) {
        EXPECT_GE(after.store.batchedWrites - before.store.batchedWrites, 5u);
        EXPECT_GT(after.store.batches, before.store.batches);
        EXPECT_EQ(std::accumulate(after.store.batchesBySize.begin(), after.store.batchesBySize.end(), std::uint64_t{0}),
                  after.store.batches);
        EXPECT_LE(after.store.batches, after.store.batchedWrites);
    }
}

} // namespace
} // namespace servertest
