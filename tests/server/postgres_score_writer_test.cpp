// Score uploads on PostgreSQL committed in batches: many uploads at once share transactions,
// each caller returns only after its batch committed, a missing session writes nothing and
// spoils no one else's upload in the batch, and a database that went away answers
// "unavailable" to every upload of the batch, nothing written.

#include "BackendServices.h"

#include "server/store/PostgresStore.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace servertest;
using gameserver::Lookup;

namespace {

// The best score held in the database, read on a connection of its own; -1 when none.
long long heldScore(const std::string& database, int uid, int level) {
    PGconn* db = PQconnectdb(database.c_str());
    const std::string sql = "SELECT score FROM level_scores WHERE uid = " + std::to_string(uid) +
                            " AND level = " + std::to_string(level);
    PGresult* found = PQexec(db, sql.c_str());
    const long long score = PQresultStatus(found) == PGRES_TUPLES_OK && PQntuples(found) == 1
                                ? std::atoll(PQgetvalue(found, 0, 0))
                                : -1;
    PQclear(found);
    PQfinish(db);
    return score;
}

} // namespace

TEST(PostgresScoreWriterTest, ConcurrentUploadsShareCommitsAndEachIsDurableWhenAnswered) {
    BackendServices* services = BackendServices::shared();
    ASSERT_NE(services, nullptr) << BackendServices::lastError();
    const std::string database = services->freshDatabase();
    auto store = gameserver::PostgresStore::open(database, 4, 2);
    ASSERT_TRUE(store);
    constexpr int kPlayers = 24, kUploads = 40;
    std::vector<int> uids;
    for (int i = 0; i < kPlayers; ++i) {
        gameserver::PlayerRecord fields;
        fields.name = "P" + std::to_string(i);
        fields.deviceHash = "writer-device-" + std::to_string(i);
        auto created = store->createPlayer(fields);
        ASSERT_TRUE(created);
        ASSERT_TRUE(store->saveSession(created->uid, "token-" + std::to_string(i)));
        uids.push_back(created->uid);
    }

    std::atomic<int> wrong{0}, notDurable{0};
    std::vector<std::thread> uploaders;
    for (int i = 0; i < kPlayers; ++i) {
        uploaders.emplace_back([&, i] {
            const int uid = uids[static_cast<size_t>(i)];
            for (int n = 1; n <= kUploads; ++n) {
                // Every third upload goes out twice, the second time lower: it keeps the best.
                const auto offer = store->offerLevelScoreInSession("token-" + std::to_string(i), uid, 1, n * 10);
                if (offer.session != Lookup::Found || offer.best.score != n * 10 || !offer.best.improved) ++wrong;
                if (heldScore(database, uid, 1) < n * 10) ++notDurable;
                if (n % 3 == 0) {
                    const auto lower = store->offerLevelScoreInSession("token-" + std::to_string(i), uid, 1, n * 10 - 5);
                    if (lower.session != Lookup::Found || lower.best.score != n * 10 || lower.best.improved) ++wrong;
                }
                // A stranger's token in the same stream of batches: refused, nothing written.
                if (n % 7 == 0) {
                    const auto stranger = store->offerLevelScoreInSession("no-such-token", uid, 1, 1'000'000);
                    if (stranger.session != Lookup::Missing) ++wrong;
                }
            }
        });
    }
    for (std::thread& uploader : uploaders) uploader.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(notDurable.load(), 0) << "an answered upload was not yet committed";
    for (int uid : uids) EXPECT_EQ(heldScore(database, uid, 1), kUploads * 10);

    const gameserver::StoreCounters counters = store->counters();
    const std::uint64_t offers = kPlayers * (kUploads + kUploads / 3 + kUploads / 7);
    EXPECT_EQ(counters.batchedWrites, offers);
    EXPECT_LT(counters.batches, offers) << "concurrent uploads shared transactions";
}

TEST(PostgresScoreWriterTest, ABatchOnADatabaseThatWentAwayIsUnavailableThenWorksAgain) {
    BackendServices* services = BackendServices::shared();
    ASSERT_NE(services, nullptr) << BackendServices::lastError();
    const std::string database = services->freshDatabase();
    auto store = gameserver::PostgresStore::open(database, 2, 1);
    ASSERT_TRUE(store);
    gameserver::PlayerRecord fields;
    fields.name = "Gone";
    fields.deviceHash = "writer-gone";
    auto created = store->createPlayer(fields);
    ASSERT_TRUE(created);
    ASSERT_TRUE(store->saveSession(created->uid, "token-gone"));
    ASSERT_EQ(store->offerLevelScoreInSession("token-gone", created->uid, 2, 50).session, Lookup::Found);

    services->stopPostgres();
    EXPECT_EQ(store->offerLevelScoreInSession("token-gone", created->uid, 2, 60).session, Lookup::Unavailable);
    ASSERT_TRUE(services->startPostgresAgain());
    EXPECT_EQ(heldScore(database, created->uid, 2), 50) << "the refused upload wrote nothing";

    // The writer's connection is made again: the next upload goes through.
    const auto after = store->offerLevelScoreInSession("token-gone", created->uid, 2, 70);
    EXPECT_EQ(after.session, Lookup::Found);
    EXPECT_EQ(after.best.score, 70);
    EXPECT_EQ(heldScore(database, created->uid, 2), 70);
}
