#include "engine/storage/KeyValueStore.h"

#include "engine/base/DamagedCopy.h"
#include "engine/base/Log.h"
#include "engine/base/FileUtils.h"

#include <sqlite3.h>

#include <cstdio>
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

// Keeps the damaged file (and its log, which belongs to it) for diagnosis under a new name,
// so that a fresh store can take the old name. The new name, or empty when it stays.
std::string moveAside(const std::string& path) {
    const std::string target = keepDamagedCopy(path);
    if (target.empty()) return {};
    for (const char* suffix : {"-wal", "-journal"}) {
        const std::string companion = path + suffix;
        if (fileExists(companion)) std::rename(companion.c_str(), (target + suffix).c_str());
    }
    std::remove((path + "-shm").c_str()); // only an index of the log, rebuilt from it
    logTagged(kTag, "damaged store kept as %s", target.c_str());
    return target;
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
        const int code = readRows(select.get(), entries, &skipped, nullptr);
        if (skipped > 0) logTagged(kTag, "skipped %d entries of unknown kind", skipped);
        return code;
    }

    // Steps `select` (key, kind, value[, rowid]) to its end or its first error, keeping every
    // row of a known kind; `lastRow` gets the rowid of the last row read when given.
    static int readRows(sqlite3_stmt* select, std::unordered_map<std::string, StoredValue>& entries,
                        int* skipped, sqlite3_int64* lastRow) {
        int code = SQLITE_OK;
        while ((code = sqlite3_step(select)) == SQLITE_ROW) {
            sqlite3_stmt* row = select;
            if (lastRow != nullptr) *lastRow = sqlite3_column_int64(row, 3);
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
                ++*skipped;
            }
        }
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }

    // Reads what can still be read from a damaged store file, which stays as it is: a copy in
    // memory, cut pages padded out with zeros and marked as a plain (not WAL) file so that
    // SQLite reads it without a log, gives the rows from the start up to the first damaged
    // page, then from the end back to the last damaged one. Returns the number of entries read.
    int salvage(const std::string& path, std::unordered_map<std::string, StoredValue>& entries) {
        std::string bytes;
        if (!readSmallFile(path, &bytes) || bytes.size() < kHeaderSize) return 0;
        const auto byteAt = [&bytes](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
        uint32_t pageSize = byteAt(16) << 8 | byteAt(17);
        if (pageSize == 1) pageSize = 65536;
        if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return 0;
        const uint64_t headerPages = byteAt(28) << 24 | byteAt(29) << 16 | byteAt(30) << 8 | byteAt(31);
        uint64_t size = (bytes.size() + pageSize - 1) / pageSize * pageSize;
        if (headerPages * pageSize > size && headerPages * pageSize <= kSalvageLimit) size = headerPages * pageSize;
        bytes.resize(static_cast<size_t>(size), '\0');
        bytes[18] = bytes[19] = 1; // read and write versions: a file without a log

        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(raw);
            return 0;
        }
        db.reset(raw);
        const auto length = static_cast<sqlite3_int64>(bytes.size());
        if (sqlite3_deserialize(db.get(), "main", reinterpret_cast<unsigned char*>(bytes.data()), length, length,
                                SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
            db.reset();
            return 0;
        }
        int skipped = 0;
        sqlite3_int64 lastGood = 0;
        StatementHandle forward;
        if (prepare("SELECT key, kind, value, rowid FROM entries ORDER BY rowid", &forward) == SQLITE_OK) {
            const int code = readRows(forward.get(), entries, &skipped, &lastGood);
            StatementHandle backward;
            if (code != SQLITE_OK &&
                prepare("SELECT key, kind, value, rowid FROM entries WHERE rowid > ?1 ORDER BY rowid DESC",
                        &backward) == SQLITE_OK) {
                sqlite3_bind_int64(backward.get(), 1, lastGood);
                readRows(backward.get(), entries, &skipped, nullptr);
            }
        }
        forward.reset();
        db.reset(); // before the bytes it reads go
        return static_cast<int>(entries.size());
    }

    static constexpr size_t kHeaderSize = 100;
    // A player's store is a few kilobytes; a file far beyond that is not read into memory.
    static constexpr uint64_t kSalvageLimit = 64ull << 20;

    static bool readSmallFile(const std::string& path, std::string* out) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) return false;
        char chunk[65536];
        size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && out->size() + got <= kSalvageLimit)
            out->append(chunk, got);
        std::fclose(file);
        return out->size() <= kSalvageLimit;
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

    // One transaction around several writes.
    int begin() { return execute("BEGIN IMMEDIATE"); }
    int commit() { return execute("COMMIT"); }
    void rollback() { execute("ROLLBACK"); }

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
    // A folder that cannot hold a lock file refuses writes anyway; the open below tells.
    const StoreLock::Outcome locked = lock_.acquire(filePath_ + ".lock");
    inUseElsewhere_ = locked == StoreLock::Outcome::TakenElsewhere;
    if (inUseElsewhere_) {
        logTagged(kTag, "the store %s is in use by another running game", filePath_.c_str());
        loaded.clear();
        return false;
    }
    auto connection = std::make_unique<Connection>();
    OpenOutcome outcome = connection->open(filePath_, loaded);
    std::unordered_map<std::string, StoredValue> salvaged;
    if (outcome == OpenOutcome::Damaged) {
        logTagged(kTag, "the store %s is damaged; starting an empty store", filePath_.c_str());
        connection.reset();
        loaded.clear();
        StoreDamageReport report;
        report.damagedCopy = moveAside(filePath_);
        if (!report.damagedCopy.empty()) {
            Connection reader;
            report.entriesRecovered = reader.salvage(report.damagedCopy, salvaged);
            logTagged(kTag, "%d entries read back from the damaged store", report.entriesRecovered);
        }
        damageReport_ = report;
        connection = std::make_unique<Connection>();
        outcome = connection->open(filePath_, loaded);
    }
    if (outcome != OpenOutcome::Opened) {
        loaded.clear();
        lock_.release();
        return false;
    }
    connection_ = std::move(connection);
    if (!salvaged.empty()) {
        // Written back at once, in one transaction, so the next start finds them in the file.
        for (auto& [key, value] : salvaged) {
            loaded.insert_or_assign(key, value);
            unsaved_.insert_or_assign(key, std::move(value));
        }
        commitUnsavedLocked();
    }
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
    lock_.release();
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
    if (batchDepth_ > 0) return true; // the batch's end writes it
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

bool KeyValueStore::commitUnsavedLocked() {
    if (unsaved_.empty()) return true;
    if (const int code = connection_->begin(); code != SQLITE_OK) {
        logTagged(kTag, "cannot begin a batch: %s (%d)", connection_->message(), code);
        if ((code & 0xff) == SQLITE_READONLY) connection_.reset();
        return false;
    }
    for (const auto& [key, change] : unsaved_) {
        const int code = change ? connection_->write(key, *change) : connection_->erase(key);
        if (code != SQLITE_OK) {
            logTagged(kTag, "cannot store the entry %s: %s (%d)", key.c_str(), connection_->message(), code);
            connection_->rollback();
            if ((code & 0xff) == SQLITE_READONLY) connection_.reset();
            return false;
        }
    }
    if (const int code = connection_->commit(); code != SQLITE_OK) {
        logTagged(kTag, "cannot commit a batch: %s (%d)", connection_->message(), code);
        connection_->rollback();
        return false;
    }
    unsaved_.clear();
    return true;
}

KeyValueStore::Batch::Batch(KeyValueStore& store) : store_(&store) {
    std::lock_guard<std::mutex> lock(store_->mutex_);
    store_->ensureOpenLocked();
    ++store_->batchDepth_;
}

KeyValueStore::Batch::~Batch() { commit(); }

bool KeyValueStore::Batch::commit() {
    if (ended_) return true;
    ended_ = true;
    std::lock_guard<std::mutex> lock(store_->mutex_);
    if (--store_->batchDepth_ > 0) return true;
    if (!store_->reconnectLocked()) {
        logTagged(kTag, "cannot store a batch: the store %s cannot be written", store_->filePath_.c_str());
        return false;
    }
    return store_->commitUnsavedLocked();
}

bool KeyValueStore::isInUseElsewhere() {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureOpenLocked();
    return inUseElsewhere_;
}

std::optional<StoreDamageReport> KeyValueStore::takeDamageReport() {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureOpenLocked();
    std::optional<StoreDamageReport> report = std::move(damageReport_);
    damageReport_.reset();
    return report;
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
    if (batchDepth_ > 0) return false; // a batch under way ends first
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
