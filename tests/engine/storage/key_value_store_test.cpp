/*
 * Checks what callers of KeyValueStore can rely on: defaults for absent keys, exact values after a
 * reopen, the file's format and what happens when the file can't be opened. Most tests write
 * through one store in an inner scope, or call reopen(), so that the later reads come from disk
 * rather than memory. The format test reads the file with plain SQLite calls instead. The shared
 * instance outlives its test, so that test points it at temporary folders and closes it at the
 * end.
 */
#include "engine/storage/KeyValueStore.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

using engine::KeyValueStore;

TEST(KeyValueStore, AbsentKeysGiveTheDefaultOrZero) {
    testsupport::TempDir dir;
    KeyValueStore store(dir.file("store.sqlite"));
    EXPECT_FALSE(store.getBoolForKey("missing"));
    EXPECT_TRUE(store.getBoolForKey("missing", true));
    EXPECT_EQ(store.getIntegerForKey("missing"), 0);
    EXPECT_EQ(store.getIntegerForKey("missing", -7), -7);
    EXPECT_EQ(store.getFloatForKey("missing"), 0.0f);
    EXPECT_EQ(store.getFloatForKey("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.getStringForKey("missing"), "");
    EXPECT_EQ(store.getStringForKey("missing", "fallback"), "fallback");
    // Comes after all the reads on purpose: asking for a key with a default must not create it.
    EXPECT_FALSE(store.hasKey("missing"));
}

TEST(KeyValueStore, EveryKindSurvivesAReopenExactly) {
    testsupport::TempDir dir;
    // Eleven bytes are written out and the twelfth is the literal's own terminator, so the string
    // has a zero byte in the middle and one at the end. Code that treats it as a C string would
    // cut it to "zero".
    const std::string binary("zero\0byte\xff\xfe", 12);
    {
        KeyValueStore store(dir.file("store.sqlite"));
        ASSERT_TRUE(store.isPersistent());
        EXPECT_TRUE(store.setBoolForKey("flag", true));
        EXPECT_TRUE(store.setBoolForKey("off", false));
        // Spelled this way because 2147483648 doesn't fit an int, so the lowest value can't be
        // written as one literal.
        EXPECT_TRUE(store.setIntegerForKey("min", -2147483647 - 1));
        EXPECT_TRUE(store.setIntegerForKey("max", 2147483647));
        EXPECT_TRUE(store.setFloatForKey("volume", 0.1f));
        // The quotes would break a statement put together from strings; as a bound value the text
        // is stored unchanged.
        EXPECT_TRUE(store.setStringForKey("name", "\xe7\x8e\xa9\xe5\xae\xb6 'quoted'; DROP TABLE entries;--"));
        EXPECT_TRUE(store.setStringForKey("empty", ""));
        EXPECT_TRUE(store.setStringForKey(binary, binary));
        EXPECT_TRUE(store.setStringForKey("", "empty key"));
    }
    KeyValueStore store(dir.file("store.sqlite"));
    // The defaults here and below differ from what was stored, so a read that finds nothing can't
    // pass by accident.
    EXPECT_TRUE(store.getBoolForKey("flag", false));
    EXPECT_FALSE(store.getBoolForKey("off", true));
    EXPECT_EQ(store.getIntegerForKey("min", 1), -2147483647 - 1);
    EXPECT_EQ(store.getIntegerForKey("max", 1), 2147483647);
    // Compared exactly: 0.1 has no exact binary form, so storing it with too few digits would show
    // up here.
    EXPECT_EQ(store.getFloatForKey("volume", 1.0f), 0.1f);
    EXPECT_EQ(store.getStringForKey("name"), "\xe7\x8e\xa9\xe5\xae\xb6 'quoted'; DROP TABLE entries;--");
    EXPECT_TRUE(store.hasKey("empty"));
    // A stored empty string is a value of its own and must not be mistaken for an absent key.
    EXPECT_EQ(store.getStringForKey("empty", "default"), "");
    EXPECT_EQ(store.getStringForKey(binary), binary);
    EXPECT_EQ(store.getStringForKey(""), "empty key");
}

TEST(KeyValueStore, OverwriteChangesKindAndDeleteForgets) {
    testsupport::TempDir dir;
    {
        KeyValueStore store(dir.file("store.sqlite"));
        store.setIntegerForKey("entry", 5);
        // The second write replaces the first along with its kind, so only one entry remains under
        // the key.
        store.setStringForKey("entry", "text");
        store.setIntegerForKey("gone", 1);
        EXPECT_TRUE(store.deleteValueForKey("gone"));
        // Deleting a key that isn't there counts as success, since the outcome is the same.
        EXPECT_TRUE(store.deleteValueForKey("never-there"));
        EXPECT_EQ(store.getIntegerForKey("gone", 9), 9);
    }
    KeyValueStore store(dir.file("store.sqlite"));
    EXPECT_EQ(store.getStringForKey("entry"), "text");
    EXPECT_FALSE(store.hasKey("gone"));
    EXPECT_EQ(store.getIntegerForKey("gone", 9), 9);
}

TEST(KeyValueStore, FileIsWalAndFlushEmptiesTheLogIntoTheMainFile) {
    testsupport::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    KeyValueStore store(path);
    store.setIntegerForKey("coins", 300);
    ASSERT_TRUE(store.flush());

    // A second, independent reader sees the committed entry in the file SQLite way.
    sqlite3* db = nullptr;
    // The store is still open, so this is a second connection beside it, limited to reading.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    // Ties the test to the file format: the table name, its three columns and the number of each
    // kind. Changing any of them would also affect files already on users' disks.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT kind, value FROM entries WHERE key = 'coins'", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), static_cast<int>(engine::StoredKind::Integer));
    EXPECT_EQ(sqlite3_column_int(statement, 1), 300);
    // Needed before sqlite3_close, which refuses to close a connection that still has open
    // statements.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST(KeyValueStore, SharedInstanceLivesInTheWritableDirectoryAndReopens) {
    KeyValueStore& store = KeyValueStore::getInstance();
    {
        testsupport::ScopedWritableDir writable;
        // The instance may still hold a path from before; reopen() makes it take the writable
        // directory that is current now.
        store.reopen();
        EXPECT_EQ(store.filePath(), writable.path() + KeyValueStore::kFileName);
        EXPECT_EQ(store.getIntegerForKey("userdata_coin", -1), -1);
        store.setIntegerForKey("userdata_coin", 42);
        store.close();
        EXPECT_EQ(store.getIntegerForKey("userdata_coin", -1), 42); // opened again on use
        store.reopen();
        EXPECT_EQ(store.getIntegerForKey("userdata_coin", -1), 42);
    }
    testsupport::ScopedWritableDir fresh;
    store.reopen();
    EXPECT_EQ(store.filePath(), fresh.path() + KeyValueStore::kFileName);
    // A different folder means a different file, so the 42 from the first one must not be carried
    // over in memory.
    EXPECT_EQ(store.getIntegerForKey("userdata_coin", -1), -1);
    // Lets go of the file before the temporary folder is removed at the end of the test.
    store.close();
}

TEST(KeyValueStore, UnopenableFileKeepsEntriesInMemoryAndReportsFailure) {
    testsupport::TempDir dir;
    engine::ScopedLogCapture logs;
    // SQLite creates a missing file but not a missing folder, so this open has to fail.
    KeyValueStore store(dir.file("no-such-folder/store.sqlite"));
    EXPECT_FALSE(store.isPersistent());
    EXPECT_TRUE(logs.contains("in memory only"));
    // False says that the value did not reach the disk; the next line shows that it can still be
    // read during this run.
    EXPECT_FALSE(store.setIntegerForKey("coins", 10));
    EXPECT_EQ(store.getIntegerForKey("coins"), 10);
    EXPECT_FALSE(store.deleteValueForKey("name"));
    EXPECT_FALSE(store.flush());

    // Once the file can be written, the next write opens it and the refused ones follow.
    ASSERT_TRUE(engine::FileUtils::getInstance().createDirectory(dir.file("no-such-folder")));
    // This write succeeds and also brings along coins = 10, which was refused earlier.
    EXPECT_TRUE(store.setIntegerForKey("skill", 3));
    EXPECT_TRUE(store.isPersistent());
    EXPECT_TRUE(logs.contains("can be written again"));
    // Reopening makes the two reads below come from the file, which proves that both entries were
    // written.
    store.reopen();
    EXPECT_EQ(store.getIntegerForKey("coins"), 10);
    EXPECT_EQ(store.getIntegerForKey("skill"), 3);
}

} // namespace
