/*
 * Gives each test its own store session and can make the store's SQLite file fail chosen writes.
 * The failures come from triggers placed through a second, short-lived connection, so the store's
 * own code runs unchanged and meets a real database error. A counter shared by the refusing and
 * accepting methods numbers the triggers, so that every one placed can be found and dropped again.
 */
#include "PlayerStoreFixture.h"

#include "manager/GameState.h"
#include "manager/UserDataManager.h"
#include "platform/Base64.h"
#include "tavosns/ConfigureReader.h"

#include <sqlite3.h>

#include <memory>

void PlayerStoreFixture::SetUp() {
    store().reopen();
    GameState::get().reset();
    ConfigureReader::setHost(nullptr);
    UserDataManager::setBestScoreServer(nullptr);
}

void PlayerStoreFixture::TearDown() {
    GameState::get().reset();
    UserDataManager::setBestScoreServer(nullptr);
    ConfigureReader::setHost(nullptr);
    store().close();
}

std::string PlayerStoreFixture::rawEncodedEntry(const std::string& key) {
    return store().getStringForKey(encodedKey(key), "");
}

std::string PlayerStoreFixture::encodedKey(const std::string& key) {
    return encodeBase64(reinterpret_cast<const unsigned char*>(key.data()), key.size());
}

namespace {

// A second connection to the store's file, beside the store's own; null when it cannot open.
sqlite3* openStoreFile() {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    store.hasKey(""); // the store opens its file on first use
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store.filePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) return db;
    // SQLite usually hands back a handle even when opening fails, so it has to be closed here too.
    sqlite3_close_v2(db);
    return nullptr;
}

} // namespace

bool PlayerStoreFixture::refuseWritesOf(const std::string& storedKey) {
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> db(openStoreFile(), &sqlite3_close_v2);
    if (db == nullptr) return false;
    // Two triggers, as the store writes an entry by insert or by update.
    for (const char* when : {"INSERT", "UPDATE"}) {
        // %Q quotes the key and doubles any quote inside it. The first call makes refuse_INSERT_0
        // and refuse_UPDATE_0, the second the same names ending in _1, so several keys can be
        // refused at once.
        char* sql = sqlite3_mprintf("CREATE TRIGGER refuse_%s_%d BEFORE %s ON entries WHEN NEW.key = %Q "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                                    when, refusals_, when, storedKey.c_str());
        const int made = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
        sqlite3_free(sql);
        if (made != SQLITE_OK) return false;
    }
    ++refusals_;
    return true;
}

bool PlayerStoreFixture::acceptWritesAgain() {
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> db(openStoreFile(), &sqlite3_close_v2);
    if (db == nullptr) return false;
    // The counter is not set back afterwards, so later calls go over numbers already dropped; IF
    // EXISTS lets those pass.
    for (int n = 0; n < refusals_; ++n) {
        for (const char* when : {"INSERT", "UPDATE"}) {
            char* sql = sqlite3_mprintf("DROP TRIGGER IF EXISTS refuse_%s_%d", when, n);
            const int dropped = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
            sqlite3_free(sql);
            if (dropped != SQLITE_OK) return false;
        }
    }
    return true;
}

void PlayerStoreFixture::restartGame() {
    store().close();
    store().reopen();
    GameState::get().reset();
}
