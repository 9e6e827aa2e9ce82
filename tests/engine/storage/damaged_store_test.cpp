// A store file that is damaged or not a SQLite database at all: logged, kept aside under a
// new name for diagnosis, and replaced by a store of every entry that still reads from the
// damaged copy, which works and persists; the damage report says where the copy is.
#include "engine/storage/KeyValueStore.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <cstdint>
#include <functional>
#include <algorithm>
#include <iterator>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using engine::KeyValueStore;
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string rather than failing, so a caller that
// needs content has to check the size itself.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The stream closes when the function returns, so the bytes are in place
// for whoever opens the path next.
void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A healthy store with enough entries to span many pages, checkpointed into the main file.
void fillStore(const std::string& path) {
    KeyValueStore store(path);
    for (int i = 0; i < 400; ++i) {
        // The letter follows from the index (entry0 is all 'a', entry27 all 'b'), so a reader can
        // rebuild the expected value without keeping a list. The values alone come to 80,000
        // bytes.
        store.setStringForKey("entry" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
    }
    // The damage cases edit only the main file; entries still sitting in a log beside it would
    // escape the damage and upset the expected counts.
    store.flush();
}

// The unsigned big-endian number of `size` bytes at `offset` (the file header's fields).
uint32_t bigEndian(const std::string& bytes, size_t offset, size_t size) {
    uint32_t value = 0;
    // The cast to an unsigned byte keeps values above 0x7F from being sign-extended into the
    // higher bits. Bytes 0x10 0x00 give 0x1000, which is 4096.
    for (size_t i = 0; i < size; ++i) value = value << 8 | static_cast<uint8_t>(bytes[offset + i]);
    return value;
}

void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// One way to end up with a bad store file. `apply` gets a path in a fresh directory where nothing
// exists yet and must create the file there. Both bounds are inclusive, so equal ones demand an
// exact count.
struct Damage {
    const char* name;
    std::function<void(const std::string& path)> apply;
    int recoveredAtLeast; // of the 400 entries fillStore wrote
    int recoveredAtMost;
    friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

// The plain TESTs below share only the name: this suite is registered with its "Cases/" prefix, so
// the two do not mix fixtures.
class DamagedStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsLoggedKeptAsideAndReplacedByWhatStillReadsFromIt) {
    testsupport::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    GetParam().apply(path);
    // Taken before any store opens the path, because opening moves the damaged file away and puts
    // a fresh one in its place.
    const std::string damagedBytes = readAll(path);

    engine::ScopedManualClock clock(1'700'000'000.0);
    engine::ScopedLogCapture logs;
    {
        // The inner scope closes this store before the path is opened again, so the later checks
        // read what reached the file and not this object's memory.
        KeyValueStore store(path);
        EXPECT_TRUE(logs.contains("damaged"));
        EXPECT_TRUE(store.isPersistent());
        const std::optional<engine::StoreDamageReport> report = store.takeDamageReport();
        ASSERT_TRUE(report);
        EXPECT_EQ(fs::path(report->damagedCopy).parent_path(), fs::path(path).parent_path());
        EXPECT_EQ(fs::path(report->damagedCopy).filename().string().rfind("store.sqlite.damaged-", 0), 0u);
        EXPECT_FALSE(store.takeDamageReport()) << "the report is handed out once";
        // What was read back is what was written, never a torn or foreign value.
        int recovered = 0;
        for (int i = 0; i < 400; ++i) {
            const std::string key = "entry" + std::to_string(i);
            // A missing entry is acceptable here and is judged only by the bounds below; one that
            // is present must match exactly.
            if (!store.hasKey(key)) continue;
            ++recovered;
            EXPECT_EQ(store.getStringForKey(key), std::string(200, static_cast<char>('a' + i % 26))) << key;
        }
        EXPECT_EQ(recovered, report->entriesRecovered);
        EXPECT_GE(recovered, GetParam().recoveredAtLeast);
        EXPECT_LE(recovered, GetParam().recoveredAtMost);
        EXPECT_TRUE(store.setIntegerForKey("userdata_coin", 77));
    }
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.getIntegerForKey("userdata_coin"), 77);
    EXPECT_FALSE(reopened.takeDamageReport());
    // The entries read back were written to the fresh file.
    int stored = 0;
    for (int i = 0; i < 400; ++i) stored += reopened.hasKey("entry" + std::to_string(i));
    EXPECT_GE(stored, GetParam().recoveredAtLeast);

    // The damaged file is kept, byte for byte, under a name that says what it is.
    int keptFiles = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        // A log set aside with the store carries the same prefix, so it is left out; otherwise it
        // would be counted as a second copy and compared with the wrong bytes.
        if (name.rfind("store.sqlite.damaged-", 0) == 0 && name.find("-wal") == std::string::npos) {
            ++keptFiles;
            // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files.
            EXPECT_TRUE(readAll(entry.path().string()) == damagedBytes) << name << " differs from the damaged file";
        }
    }
    EXPECT_EQ(keptFiles, 1);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStore,
    ::testing::Values(
        Damage{"PlainText", [](const std::string& p) { writeAll(p, "coins=300\nname=player\n"); }, 0, 0},
        Damage{"RandomBytes",
               [](const std::string& p) {
                   std::string bytes(8192, '\0');
                   // A fixed pattern, so every run sees the same bytes: 7, 138, 13 and so on,
                   // repeating after 256. It does not start with SQLite's header text.
                   for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + 7);
                   writeAll(p, bytes);
               },
               0, 0},
        Damage{"PagesOverwritten",
               [](const std::string& p) {
                   fillStore(p);
                   std::string bytes = readAll(p);
                   ASSERT_GT(bytes.size(), 4 * 4096u);
                   // Starts past the first 4096 bytes, so the file header stays intact and the
                   // file still looks like a database. With 4096-byte pages this ruins pages 2 and
                   // 3; the size check above guarantees they exist.
                   for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
                   writeAll(p, bytes);
               },
               0, 0}, // the table's root page is among them: nothing reads
        Damage{"Truncated",
               [](const std::string& p) {
                   fillStore(p);
                   // The header survives and still states the full page count, while the second
                   // half of the pages is gone. The upper bound of 399 requires that at least one
                   // entry is lost.
                   fs::resize_file(p, fs::file_size(p) / 2);
               },
               100, 399}, // the rows on the pages before the cut
        // Every entry still reads back; only SQLite's integrity check sees the damage.
        Damage{"PageNoTableUses",
               [](const std::string& p) {
                   fillStore(p);
                   std::string bytes = readAll(p);
                   // SQLite keeps the page size in two bytes at offset 16. As 65536 does not fit
                   // there, the format stores it as 1.
                   const uint32_t pageSize = bigEndian(bytes, 16, 2) == 1 ? 65536 : bigEndian(bytes, 16, 2);
                   const uint32_t pages = bigEndian(bytes, 28, 4);
                   bytes.append(pageSize, '\0');
                   // Writes the raised page count back big-endian at offset 28, highest byte
                   // first: 22 pages become 0, 0, 0, 22. Without this the header would still give
                   // the old size and the added page would lie outside the database.
                   for (int i = 0; i < 4; ++i) bytes[28 + i] = static_cast<char>((pages + 1) >> (24 - 8 * i));
                   writeAll(p, bytes);
               },
               400, 400},
        Damage{"ForeignTableOfOtherShape",
               [](const std::string& p) {
                   // A sound SQLite file whose table has the store's table name but different
                   // columns, so it opens normally and yet holds no entry to recover.
                   runSql(p, "CREATE TABLE entries(id INTEGER PRIMARY KEY, payload BLOB);"
                             "INSERT INTO entries(payload) VALUES(x'00ff');");
               },
               0, 0}),
    [](const ::testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

TEST(DamagedStore, ItsLogIsKeptBesideItAndNotReplayedIntoTheFreshStore) {
    testsupport::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    writeAll(path, "coins=300\n");
    const std::string logBytes(4096, '\x5c');
    // Placed under the name SQLite gives a database's write-ahead log, and before the store opens,
    // so that it would be found as the log of whatever database is at the path.
    writeAll(path + "-wal", logBytes);
    engine::ScopedManualClock clock(1'700'000'000.0);
    engine::ScopedLogCapture logs;
    {
        KeyValueStore store(path);
        EXPECT_TRUE(store.setIntegerForKey("userdata_coin", 5));
    }
    int keptLogs = 0;
    std::string names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        names += name + " ";
        if (name.rfind("store.sqlite.damaged-", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == "-wal") {
            ++keptLogs;
            EXPECT_TRUE(readAll(entry.path().string()) == logBytes) << name << " is not the damaged store's log";
        }
    }
    EXPECT_EQ(keptLogs, 1) << "the log belongs to the damaged file and goes aside with it: " << names;
    // The fresh store may have a log of its own under this name or none at all; only the old bytes
    // must not be there.
    EXPECT_TRUE(!fs::exists(path + "-wal") || readAll(path + "-wal") != logBytes);
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.getIntegerForKey("userdata_coin"), 5);
}

TEST(DamagedStore, EmptyFileIsAnEmptyStoreNotDamage) {
    testsupport::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    // SQLite accepts a zero-length file as a new, empty database, so nothing should be logged or
    // set aside.
    writeAll(path, "");
    engine::ScopedLogCapture logs;
    KeyValueStore store(path);
    EXPECT_FALSE(logs.contains("damaged"));
    EXPECT_TRUE(store.setBoolForKey("ok", true));
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
    }
}

TEST(DamagedStore, RepeatedDamageKeepsEveryDamagedFile) {
    testsupport::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    engine::ScopedManualClock clock(1'700'000'000.0); // same second: names must still differ
    for (const char* junk : {"first junk", "second junk"}) {
        writeAll(path, junk);
        // Closed at the end of each round, so the second junk overwrites the fresh store that
        // replaced the first.
        KeyValueStore store(path);
        EXPECT_TRUE(store.isPersistent());
    }
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name.find("damaged") != std::string::npos) kept.push_back(readAll(entry.path().string()));
    }
    // Directory order is unspecified, hence the sort. Comparing whole vectors also proves there
    // are exactly two copies, neither overwritten by the other.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first junk", "second junk"}));
}

} // namespace
