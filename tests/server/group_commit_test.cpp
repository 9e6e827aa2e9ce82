// The one writer: concurrent writes are committed together, a failing piece is undone alone,
// and every caller returns only after its batch is committed.

#include "server/store/GroupCommit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using gameserver::GroupCommit;
using gameserver::SqliteConnection;

namespace {

long long countRows(const std::string& path, const char* where) {
    auto reader = SqliteConnection::open(path, false);
    if (!reader) return -1;
    std::string sql = std::string("SELECT count(*) FROM pieces WHERE ") + where;
    auto query = reader->query(sql.c_str());
    return query && query->step() ? query->integer(0) : -1;
}

} // namespace

TEST(GroupCommitTest, ConcurrentPiecesAreCommittedBeforeTheirCallersGoOnAndFailuresStayAlone) {
    testsupport::TempDir dir("groupcommit-");
    std::string path = dir.file("pieces.db");
    auto connection = SqliteConnection::open(path, true);
    ASSERT_TRUE(connection);
    ASSERT_TRUE(connection->execute("PRAGMA journal_mode=WAL; CREATE TABLE pieces(n INTEGER)"));
    GroupCommit writer(std::move(connection));

    constexpr int kThreads = 8, kPieces = 50;
    std::atomic<int> seenAfterReturn{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPieces; ++i) {
                int n = t * 1000 + i;
                bool fails = i % 10 == 9; // inserts its row, then reports failure
                bool ok = writer.run([&](SqliteConnection& db) {
                    auto insert = db.query("INSERT INTO pieces(n) VALUES(?)");
                    insert->bind(1, static_cast<std::int64_t>(n));
                    return insert->run() && !fails;
                });
                EXPECT_EQ(ok, !fails);
                // Committed means visible to another connection once run() has returned.
                std::string where = "n = " + std::to_string(n);
                if (countRows(path, where.c_str()) == (fails ? 0 : 1)) ++seenAfterReturn;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(seenAfterReturn.load(), kThreads * kPieces);
    EXPECT_EQ(countRows(path, "1"), kThreads * kPieces * 9 / 10);
}

// A batch whose COMMIT fails (a deferred foreign key, checked only at COMMIT) is answered as
// failed to every caller in it, and nothing of it is on disk; every caller answered true has
// its row there.
TEST(GroupCommitTest, ABatchWhoseCommitFailsIsAnsweredFailedWholeAndLeavesNothing) {
    testsupport::TempDir dir("groupcommit-");
    std::string path = dir.file("pieces.db");
    auto connection = SqliteConnection::open(path, true);
    ASSERT_TRUE(connection);
    ASSERT_TRUE(connection->execute("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; "
                                    "CREATE TABLE owners(id INTEGER PRIMARY KEY); INSERT INTO owners VALUES(1); "
                                    "CREATE TABLE pieces(n INTEGER, owner INTEGER REFERENCES owners(id) "
                                    "DEFERRABLE INITIALLY DEFERRED)"));
    GroupCommit writer(std::move(connection));

    constexpr int kThreads = 8, kPieces = 30;
    std::atomic<int> answeredWrongly{0}, failedBatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPieces; ++i) {
                const int n = t * 1000 + i;
                const bool orphan = i % 7 == 3; // its piece succeeds, its batch's COMMIT fails
                const bool ok = writer.run([&](SqliteConnection& db) {
                    auto insert = db.query("INSERT INTO pieces(n, owner) VALUES(?, ?)");
                    insert->bind(1, static_cast<std::int64_t>(n)).bind(2, std::int64_t{orphan ? 2 : 1});
                    return insert->run();
                });
                if (!ok) ++failedBatches;
                const std::string where = "n = " + std::to_string(n);
                if ((orphan && ok) || countRows(path, where.c_str()) != (ok ? 1 : 0)) ++answeredWrongly;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(answeredWrongly.load(), 0);
    EXPECT_GE(failedBatches.load(), kThreads * ((kPieces + 3) / 7));
    EXPECT_EQ(countRows(path, "owner = 2"), 0);
    EXPECT_EQ(countRows(path, "1"), kThreads * kPieces - failedBatches.load());
    EXPECT_EQ(writer.counters().batchedWrites, static_cast<std::uint64_t>(kThreads * kPieces - failedBatches.load()))
        << "a batch that did not commit is not counted";
}
