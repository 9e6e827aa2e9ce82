#include "engine/storage/KeyValueStore.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/FileUtils.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <utility>

namespace engine {
namespace {

constexpr const char* kTag = "KeyValueStore";

// One table: the key, the kind number of StoredKind and the value in its natural SQLite type
// (INTEGER for bool and int, REAL for float, TEXT for string). The value column has no
// declared type, so SQLite keeps what was bound. An ordinary (rowid) table, so that values of
// a kilobyte or more stay on their table page, and an update in place, so that rewriting an
// entry touches only that page and not the key index: one page per commit.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM entries";
constexpr const char* kUpsert =
    "INSERT INTO entries(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM entries WHERE key = ?1";

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Why an open failed: a damaged or foreign file is set aside, anything else (no folder, no
// permission, locked by another process) is left alone.
enum class OpenOutcome { Opened,
                         Damaged,
                         Failed };

bool isDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// "<path>.damaged-YYYYMMDD-hhmmss", with "-2", "-3", ... when that name is taken.
std::string damagedName(const std::string& path) {
    const std::time_t now = clock().nowTime();
    struct tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    std::string candidate = base;
    for (int n = 2; fileExists(candidate) || fileExists(candidate + "-wal"); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

// Keeps the damaged file (and its log, which belongs to it) for diagnosis under a new name,
// so that a fresh store can take the old name.
void moveAside(const std::string& path) {
    const std::string target = damagedName(path);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        logTagged(kTag, "cannot move the damaged store %s aside", path.c_str());
        return;
    }
    for (const char* suffix : {"-wal", "-journal"}) {
        const std::string companion = path + suffix;
        if (fileExists(companion)) std::rename(companion.c_str(), (target + suffix).c_str());
    }
    std::remove((path + "-shm").c_str()); // only an index of the log, rebuilt from it
    logTagged(kTag, "damaged store kept as %s", target.c_str());
}

} // namespace

struct KeyValueStore::Connection {
    DatabaseHandle db;
    StatementHandle upsert;
    StatementHandle remove;

    // Opens the file, checks it and loads every entry into `entries`.
    OpenOutcome open(const std::string& path,
                     std::unordered_map<std::string, StoredValue>& entries) {
        sqlite3* raw = nullptr;
        const int openCode = sqlite3_open_v2(
            path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
            nullptr);
        db.reset(raw);
        if (openCode != SQLITE_OK) return fail("open", openCode);
        // SQLite opens a file it may not write for reading only, without a word; such a
        // connection would refuse every write for the rest of the session.
        if (sqlite3_db_readonly(db.get(), "main") == 1) {
            logTagged(kTag, "%s cannot be written", path.c_str());
            return OpenOutcome::Failed;
        }
        sqlite3_extended_result_codes(db.get(), 1);
        sqlite3_busy_timeout(db.get(), 2000);
        // Until the file is known to be ours, closing must leave it and its log as they are:
        // SQLite would otherwise copy the log into a damaged file, or delete a log it cannot
        // read, before the two are set aside.
        keepFilesOnClose(true);

        std::string check;
        if (const int code = querySingleText("PRAGMA quick_check", &check); code != SQLITE_OK) {
            return fail("integrity check", code);
        }
        if (check != "ok") {
            logTagged(kTag, "integrity check of %s failed: %s", path.c_str(), check.c_str());
            return OpenOutcome::Damaged;
        }
        // From here an SQLITE_ERROR means the file holds a table of another shape.
        if (const int code = execute(kCreateTable); code != SQLITE_OK) return schemaFail("create", code);
        if (const int code = load(entries); code != SQLITE_OK) return schemaFail("load", code);
        // Only now that the file is known to be ours may it change (WAL mode rewrites its header).
        keepFilesOnClose(false);
        std::string mode;
        if (const int code = querySingleText("PRAGMA journal_mode=WAL", &mode); code != SQLITE_OK) {
            return fail("journal mode", code);
        }
        if (mode != "wal") logTagged(kTag, "journal mode is %s, not wal", mode.c_str());
        if (const int code = execute("PRAGMA synchronous=NORMAL"); code != SQLITE_OK) {
            return fail("synchronous", code);
        }
        if (const int code = prepare(kUpsert, &upsert); code != SQLITE_OK) {
            return schemaFail("prepare write", code);
        }
        if (const int code = prepare(kDelete, &remove); code != SQLITE_OK) {
            return schemaFail("prepare delete", code);
        }
        return OpenOutcome::Opened;
    }

    // Opens the file for reading only and loads every entry into `entries`: for a folder that
    // refuses writes (read-only, full disk), so that what the player stored stays visible.
    // Falls back to reading the file as it lies when SQLite cannot set up its shared index of
    // the log beside it (WAL mode needs one even to read).
    bool openForReading(const std::string& path,
                        std::unordered_map<std::string, StoredValue>& entries) {
        for (const char* options : {"?mode=ro", "?mode=ro&immutable=1"}) {
            sqlite3* raw = nullptr;
            const std::string uri = "file:" + uriPath(path) + options;
            const int code = sqlite3_open_v2(uri.c_str(), &raw,
                                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                             nullptr);
            db.reset(raw);
            if (code != SQLITE_OK) continue;
            std::unordered_map<std::string, StoredValue> loaded;
            if (load(loaded) == SQLITE_OK) {
                entries = std::move(loaded);
                db.reset();
                return true;
            }
        }
        db.reset();
        return false;
    }

    // The path as a file URI's path: the characters a URI gives a meaning escaped.
    static std::string uriPath(const std::string& path) {
        std::string escaped;
        for (const char c : path) {
            if (c == '%' || c == '?' || c == '#') {
                char code[4];
                std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
                escaped += code;
            } else {
                escaped += c;
            }
        }
        return escaped;
    }

    void keepFilesOnClose(bool keep) {
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
    }

    const char* message() const { return db ? sqlite3_errmsg(db.get()) : "out of memory"; }

    OpenOutcome fail(const char* step, int code) {
        logTagged(kTag, "%s failed: %s (%d)", step, message(), code);
        return isDamageCode(code) ? OpenOutcome::Damaged : OpenOutcome::Failed;
    }
    OpenOutcome schemaFail(const char* step, int code) {
        const OpenOutcome outcome = fail(step, code);
        return (code & 0xff) == SQLITE_ERROR ? OpenOutcome::Damaged : outcome;
    }

    int prepare(const char* sql, StatementHandle* out) {
        sqlite3_stmt* raw = nullptr;
        const int code = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out->reset(raw);
        return code;
    }

    int execute(const char* sql) { return sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr); }

    // Runs a statement that answers one text row (the pragmas above).
    int querySingleText(const char* sql, std::string* out) {
        StatementHandle statement;
        if (const int code = prepare(sql, &statement); code != SQLITE_OK) return code;
        const int code = sqlite3_step(statement.get());
        if (code == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement.get(), 0);
            *out = text ? reinterpret_cast<const char*>(text) : "";
            return SQLITE_OK;
        }
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }

    int load(std::unordered_map<std::string, StoredValue>& entries) {
        StatementHandle select;
        if (const int code = prepare(kSelectAll, &select); code != SQLITE_OK) return code;
        int skipped = 0;
        int code = SQLITE_OK;
        while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = select.get();
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
            const int kind = sqlite3_column_int(row, 1);
            const int type = sqlite3_column_type(row, 2);
            if (kind == static_cast<int>(StoredKind::Bool) && type == SQLITE_INTEGER) {
                entries.insert_or_assign(std::move(key), sqlite3_column_int64(row, 2) != 0);
            } else if (kind == static_cast<int>(StoredKind::Integer) && type == SQLITE_INTEGER) {
                entries.insert_or_assign(std::move(key), sqlite3_column_int(row, 2));
            } else if (kind == static_cast<int>(StoredKind::Float) &&
                       (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
                entries.insert_or_assign(std::move(key),
                                         static_cast<float>(sqlite3_column_double(row, 2)));
            } else if (kind == static_cast<int>(StoredKind::String) && type == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
                entries.insert_or_assign(
                    std::move(key),
                    std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 2))));
            } else {
                ++skipped;
            }
        }
        if (skipped > 0) logTagged(kTag, "skipped %d entries of unknown kind", skipped);
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }

    // One committed transaction (SQLite's implicit one around a single statement).
    int write(const std::string& key, const StoredValue& value) {
        sqlite3_stmt* statement = upsert.get();
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(statement, 2, static_cast<int>(kindOf(value)));
        if (const bool* b = std::get_if<bool>(&value)) {
            sqlite3_bind_int(statement, 3, *b ? 1 : 0);
        } else if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(statement, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(statement, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(statement, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        const int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }

    int erase(const std::string& key) {
        sqlite3_stmt* statement = remove.get();
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }

    int checkpoint() {
        return sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                         nullptr);
    }
};

KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore instance;
    return instance;
}

KeyValueStore::KeyValueStore() : followsWritableDir_(true) {}

KeyValueStore::KeyValueStore(std::string filePath) : filePath_(std::move(filePath)) {
    std::lock_guard<std::mutex> lock(mutex_);
    openLocked();
}

KeyValueStore::~KeyValueStore() {
    std::lock_guard<std::mutex> lock(mutex_);
    closeLocked();
}

void KeyValueStore::ensureOpenLocked() {
    if (!open_) openLocked();
}

void KeyValueStore::openLocked() {
    closeLocked();
    if (followsWritableDir_) filePath_ = FileUtils::getInstance().getWritablePath() + kFileName;
    open_ = true;
    if (connectLocked(entries_)) return;
    logTagged(kTag, "cannot open the store %s for writing; changes are kept in memory only until it can be",
              filePath_.c_str());
    Connection reader;
    if (!reader.openForReading(filePath_, entries_)) entries_.clear();
}

bool KeyValueStore::connectLocked(std::unordered_map<std::string, StoredValue>& loaded) {
    auto connection = std::make_unique<Connection>();
    OpenOutcome outcome = connection->open(filePath_, loaded);
    if (outcome == OpenOutcome::Damaged) {
        logTagged(kTag, "the store %s is damaged; starting an empty store", filePath_.c_str());
        connection.reset();
        loaded.clear();
        moveAside(filePath_);
        connection = std::make_unique<Connection>();
        outcome = connection->open(filePath_, loaded);
    }
    if (outcome != OpenOutcome::Opened) {
        loaded.clear();
        return false;
    }
    connection_ = std::move(connection);
    return true;
}

bool KeyValueStore::reconnectLocked() {
    if (connection_) return true;
    std::unordered_map<std::string, StoredValue> loaded;
    if (!connectLocked(loaded)) return false;
    // The file as it is, with the changes of this session that it could not take yet.
    for (const auto& [key, change] : unsaved_) {
        if (change) {
            loaded.insert_or_assign(key, *change);
        } else {
            loaded.erase(key);
        }
    }
    entries_ = std::move(loaded);
    logTagged(kTag, "the store %s can be written again", filePath_.c_str());
    return true;
}

void KeyValueStore::closeLocked() {
    if (!unsaved_.empty()) {
        logTagged(kTag, "%zu changes never reached the store %s", unsaved_.size(), filePath_.c_str());
    }
    connection_.reset();
    entries_.clear();
    unsaved_.clear();
    open_ = false;
}

const StoredValue* KeyValueStore::findLocked(const std::string& key) {
    ensureOpenLocked();
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

bool KeyValueStore::storeLocked(const std::string& key, const StoredValue* value) {
    ensureOpenLocked();
    if (value != nullptr) {
        entries_.insert_or_assign(key, *value);
        unsaved_.insert_or_assign(key, *value);
    } else {
        entries_.erase(key);
        unsaved_.insert_or_assign(key, std::nullopt);
    }
    if (!reconnectLocked()) {
        logTagged(kTag, "cannot store the entry %s: the store %s cannot be written", key.c_str(),
                  filePath_.c_str());
        return false;
    }
    if (!writeUnsavedLocked(key)) return false;
    // Once the file takes writes again, the changes it refused before follow.
    while (!unsaved_.empty() && writeUnsavedLocked(unsaved_.begin()->first)) {
    }
    return true;
}

bool KeyValueStore::writeUnsavedLocked(const std::string& key) {
    const auto found = unsaved_.find(key);
    if (found == unsaved_.end()) return true;
    const int code = found->second ? connection_->write(key, *found->second) : connection_->erase(key);
    if (code != SQLITE_OK) {
        logTagged(kTag, "cannot store the entry %s: %s (%d)", key.c_str(), connection_->message(), code);
        // A file that turned read-only under an open connection: the next write opens it anew.
        if ((code & 0xff) == SQLITE_READONLY) connection_.reset();
        return false;
    }
    unsaved_.erase(found);
    return true;
}

bool KeyValueStore::getBoolForKey(const std::string& key) { return getBoolForKey(key, false); }

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const StoredValue* value = findLocked(key);
    return value ? storedAsBool(*value, defaultValue) : defaultValue;
}

int KeyValueStore::getIntegerForKey(const std::string& key) { return getIntegerForKey(key, 0); }

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const StoredValue* value = findLocked(key);
    return value ? storedAsInteger(*value, defaultValue) : defaultValue;
}

float KeyValueStore::getFloatForKey(const std::string& key) { return getFloatForKey(key, 0.0f); }

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const StoredValue* value = findLocked(key);
    return value ? storedAsFloat(*value, defaultValue) : defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key) {
    return getStringForKey(key, std::string());
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const StoredValue* value = findLocked(key);
    return value ? storedAsString(*value) : defaultValue;
}

bool KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(mutex_);
    const StoredValue stored(value);
    return storeLocked(key, &stored);
}

bool KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    const StoredValue stored(value);
    return storeLocked(key, &stored);
}

bool KeyValueStore::setFloatForKey(const std::string& key, float value) {
    std::lock_guard<std::mutex> lock(mutex_);
    const StoredValue stored(value);
    return storeLocked(key, &stored);
}

bool KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    const StoredValue stored(value);
    return storeLocked(key, &stored);
}

bool KeyValueStore::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return storeLocked(key, nullptr);
}

bool KeyValueStore::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return findLocked(key) != nullptr;
}

bool KeyValueStore::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureOpenLocked();
    if (!reconnectLocked()) return false;
    while (!unsaved_.empty()) {
        if (!writeUnsavedLocked(unsaved_.begin()->first)) return false;
    }
    const int code = connection_->checkpoint();
    if (code != SQLITE_OK) {
        logTagged(kTag, "flush failed: %s (%d)", connection_->message(), code);
        return false;
    }
    return true;
}

void KeyValueStore::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closeLocked();
}

void KeyValueStore::reopen() {
    std::lock_guard<std::mutex> lock(mutex_);
    openLocked();
}

std::string KeyValueStore::filePath() {
    std::lock_guard<std::mutex> lock(mutex_);
    return filePath_;
}

bool KeyValueStore::isPersistent() {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureOpenLocked();
    return connection_ != nullptr;
}

} // namespace engine
