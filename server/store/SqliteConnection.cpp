/*
 * Wraps one SQLite connection and the statements compiled on it. prepared() keeps one statement
 * per SQL text for the life of the connection; a statement is bound, stepped or run, read column
 * by column, and reset before its next use. step() returns false both at the end and on an error,
 * and failed_ keeps the two apart until reset. The connection is opened without SQLite's own
 * mutex, so two threads must not use it at the same time.
 */
#include "server/store/SqliteConnection.h"

#include "engine/base/Log.h"

#include <sqlite3.h>

namespace gameserver {

SqliteStatement::SqliteStatement(sqlite3* database, sqlite3_stmt* statement)
    : database_(database), statement_(statement) {}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::bind(int position, std::int64_t value) {
    sqlite3_bind_int64(statement_, position, value);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int position, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may go away before the
    // statement is stepped.
    sqlite3_bind_text(statement_, position, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int position, std::string_view bytes) {
    sqlite3_bind_blob(statement_, position, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int position) {
    sqlite3_bind_null(statement_, position);
    return *this;
}

bool SqliteStatement::step() {
    int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result != SQLITE_DONE) {
        failed_ = true;
        engine::log("store: statement failed: %s", sqlite3_errmsg(database_));
    }
    return false;
}

bool SqliteStatement::run() {
    // Rows are stepped over and dropped, so a statement that returns some still runs to its end.
    while (step()) {
    }
    return !failed_;
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(statement_); }

// Reading as a blob with its size keeps zero bytes inside the value. NULL and an empty value both
// come back as an empty string; isNull() tells them apart.
std::string SqliteStatement::text(int column) const {
    const void* bytes = sqlite3_column_blob(statement_, column);
    int size = sqlite3_column_bytes(statement_, column);
    if (!bytes || size <= 0) return {};
    return std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

// SQLite keeps bound values across a reset, so they are cleared as well: a parameter not bound
// again is NULL rather than the previous call's value.
void SqliteStatement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    failed_ = false;
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const std::string& path, bool create) {
    sqlite3* database = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.c_str(), &database, flags, nullptr) != SQLITE_OK) {
        engine::log("store: cannot open %s: %s", path.c_str(),
                    database ? sqlite3_errmsg(database) : "out of memory");
        // SQLite usually hands out a handle even when opening fails, and it must be closed;
        // closing null does nothing.
        sqlite3_close(database);
        return nullptr;
    }
    // Readers wait for a moment rather than fail while a checkpoint holds the file.
    sqlite3_busy_timeout(database, 5000);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(database));
}

SqliteConnection::SqliteConnection(sqlite3* database) : database_(database) {}

SqliteConnection::~SqliteConnection() {
    statements_.clear(); // statements are finalized before their connection closes
    sqlite3_close(database_);
}

bool SqliteConnection::execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(database_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        engine::log("store: '%.60s' failed: %s", sql, message ? message : "?");
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool SqliteConnection::run(const char* sql) {
    auto statement = query(sql);
    return statement && statement->run();
}

// The map owns the statement, so callers must not delete it. A repeated text returns the same
// object, not reset here. A failed compile is not kept, and the next call tries again.
SqliteStatement* SqliteConnection::prepared(const char* sql) {
    auto found = statements_.find(std::string_view(sql));
    if (found != statements_.end()) return found->second.get();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(database_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        engine::log("store: cannot prepare '%.60s': %s", sql, sqlite3_errmsg(database_));
        sqlite3_finalize(statement);
        return nullptr;
    }
    auto& slot = statements_[std::string(sql)];
    slot = std::make_unique<SqliteStatement>(database_, statement);
    return slot.get();
}

std::int64_t SqliteConnection::lastInsertId() const {
    return sqlite3_last_insert_rowid(database_);
}

int SqliteConnection::changes() const {
    return sqlite3_changes(database_);
}

} // namespace gameserver
