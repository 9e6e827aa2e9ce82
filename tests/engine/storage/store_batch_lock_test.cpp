// Batches of writes that reach the file together (all or none, also under SIGKILL), and the
// one-game-per-folder lock held by a second process.
#include "engine/storage/KeyValueStore.h"

#include "engine/base/Log.h"
#include "support/KilledWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::KeyValueStore;

// The entries' count in the file as another reader sees it (not through the store's mirror).
int entriesInFile(const std::string& path) {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM entries", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

TEST(StoreBatch, ItsWritesShowAtOnceButReachTheFileTogetherWhenTheOutermostEnds) {
    testsupport::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    KeyValueStore store(path);
    ASSERT_TRUE(store.setIntegerForKey("before", 1));
    ASSERT_EQ(entriesInFile(path), 1);
    {
        KeyValueStore::Batch outer(store);
        EXPECT_TRUE(store.setIntegerForKey("coins", 600));
        {
            KeyValueStore::Batch inner(store);
            EXPECT_TRUE(store.setBoolForKey("owned", true));
            EXPECT_TRUE(inner.commit()); // an inner batch leaves it to the outer one
        }
        EXPECT_TRUE(store.deleteValueForKey("before"));
        EXPECT_EQ(store.getIntegerForKey("coins"), 600); // this session sees them at once
        EXPECT_TRUE(store.getBoolForKey("owned"));
        EXPECT_EQ(entriesInFile(path), 1) << "a batch under way wrote to the file";
    }
    EXPECT_EQ(entriesInFile(path), 2);
    store.close();
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.getIntegerForKey("coins"), 600);
    EXPECT_TRUE(reopened.getBoolForKey("owned"));
    EXPECT_FALSE(reopened.hasKey("before"));
}

TEST(StoreBatch, AKilledWriterLeavesEachBatchWholeOrAbsent) {
    testsupport::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    constexpr int kEntries = 12;
    int next = 1;
    for (int round = 0; round < 8; ++round) {
        const int finished = testsupport::writeAndKill(next, 20 + round * 7, round * 150, [&path](int step) {
            static KeyValueStore store(path);
            KeyValueStore::Batch batch(store);
            for (int i = 0; i < kEntries; ++i) store.setIntegerForKey("entry" + std::to_string(i), step);
            if (!batch.commit()) ::_exit(2);
        });
        ASSERT_GE(finished, next);
        KeyValueStore store(path);
        const int first = store.getIntegerForKey("entry0", -1);
        EXPECT_TRUE(first == finished || first == finished + 1) << first << " after " << finished;
        for (int i = 1; i < kEntries; ++i)
            EXPECT_EQ(store.getIntegerForKey("entry" + std::to_string(i), -1), first) << "entry " << i << " torn from its batch";
        next = first + 1;
    }
}

// A second process holding the store's folder for as long as it lives.
class OtherGame {
public:
    explicit OtherGame(const std::string& path) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            KeyValueStore store(path);
            store.setIntegerForKey("userdata_coin", 5);
            const char byte = store.isInUseElsewhere() ? 'n' : 'y';
            if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        holds_ = pid_ > 0 && ::read(ready[0], &byte, 1) == 1 && byte == 'y';
        ::close(ready[0]);
    }
    ~OtherGame() { kill(); }
    bool holds() const { return holds_; }
    // As the phone or the player ends a game: SIGKILL, no chance to let go.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool holds_ = false;
};

TEST(StoreLock, ASecondGameOnTheFolderWritesNothingUntilTheFirstHasEnded) {
    testsupport::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    OtherGame first(path);
    ASSERT_TRUE(first.holds());

    engine::ScopedLogCapture logs;
    {
        KeyValueStore second(path);
        EXPECT_TRUE(second.isInUseElsewhere());
        EXPECT_TRUE(logs.contains("in use by another running game"));
        EXPECT_EQ(second.getIntegerForKey("userdata_coin"), 5); // it may read what the first wrote
        EXPECT_FALSE(second.setIntegerForKey("userdata_coin", 8));
        EXPECT_FALSE(second.isPersistent());
    }
    {
        KeyValueStore reader(path);
        EXPECT_EQ(reader.getIntegerForKey("userdata_coin"), 5) << "the second game overwrote the first one's coins";
    }
    // Killed, the first game lets go of the folder: the next game takes it.
    first.kill();
    KeyValueStore next(path);
    EXPECT_FALSE(next.isInUseElsewhere());
    EXPECT_TRUE(next.setIntegerForKey("userdata_coin", 9));
    EXPECT_TRUE(next.isPersistent());
}

} // namespace
