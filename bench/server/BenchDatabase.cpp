/*
 * Builds the benchmark's player database once per player count and afterwards hands back the path
 * of the cached file. The store creates the tables in a file with a temporary name, bulk inserts
 * fill them, and a rename gives the result its final name. A file under the final name is taken as
 * complete without a look inside, so the rename has to stay the last step.
 */
#include "BenchDatabase.h"

#include "server/store/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

namespace serverbench {

namespace {

// Fills a database the server's store has just created. It writes the store's tables
// directly, which only this generator may do: the server itself always goes through the store.
bool fill(const std::string& path, int players) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    // One transaction spans all the inserts, which spares a commit per row.
    bool ok =
        sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* player = nullptr;
    sqlite3_stmt* score = nullptr;
    ok = ok && sqlite3_prepare_v2(db,
                                  "INSERT INTO players(uid, type, name, head, email, facebook_id, "
                                  "device_hash, picture_version) VALUES(?, 1, ?, ?, '', NULL, "
                                  "'bench-device', 0)",
                                  -1, &player, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db,
                                  "INSERT INTO level_scores(uid, level, score, stamp) "
                                  "VALUES(?, 1, ?, ?)",
                                  -1, &score, nullptr) == SQLITE_OK;
    // The fixed seed makes every rebuild produce the same scores.
    std::mt19937 random(20260101);
    for (int uid = 1; ok && uid <= players; ++uid) {
        std::string name = "Player " + std::to_string(uid);
        sqlite3_bind_int(player, 1, uid);
        sqlite3_bind_text(player, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(player, 3, uid % 12);
        ok = sqlite3_step(player) == SQLITE_DONE;
        // A stepped statement must be reset before it takes the next row's values.
        sqlite3_reset(player);
        sqlite3_bind_int(score, 1, uid);
        sqlite3_bind_int64(score, 2, static_cast<sqlite3_int64>(random() % 200000));
        sqlite3_bind_int64(score, 3, uid);
        ok = ok && sqlite3_step(score) == SQLITE_DONE;
        sqlite3_reset(score);
    }
    // Finalizing a null statement does nothing, so this also serves a failed prepare; an open
    // statement would keep sqlite3_close from closing.
    sqlite3_finalize(player);
    sqlite3_finalize(score);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Moves the log's pages into the main file, because the rename carries over that file alone.
    ok = ok && sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) ==
                   SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace

std::string cachedDatabase(const std::string& folder, int players) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::string path = folder + "/players-" + std::to_string(players) + ".db";
    if (std::filesystem::exists(path, ignored)) return path;
    std::string building = path + ".building";
    // Leftovers of a broken-off build go first, the log included, so that none is paired with the
    // new file.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(building + suffix, ignored);
    auto start = std::chrono::steady_clock::now();
    {
        // The block ends before fill opens the file through a connection of its own.
        auto store = gameserver::SqliteStore::open(building); // creates the tables
        if (!store) return {};
    }
    if (!fill(building, players)) return {};
    std::filesystem::remove(building + ".lock", ignored);
    std::error_code renamed;
    std::filesystem::rename(building, path, renamed);
    if (renamed) return {};
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "bench: made %s with %d players in %.1f s\n", path.c_str(), players,
                 seconds);
    return path;
}

} // namespace serverbench
