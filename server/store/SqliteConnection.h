#pragma once
// One SQLite connection and its prepared statements, owned for the connection's life. A
// connection is used by one thread at a time (the pool and the writer hand them out so).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace gameserver {

// One prepared statement, reset and cleared of its bindings before each use.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* database, sqlite3_stmt* statement);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binding positions start at 1, as in SQL.
    SqliteStatement& bind(int position, std::int64_t value);
    SqliteStatement& bind(int position, std::string_view text);
    SqliteStatement& bindBlob(int position, std::string_view bytes);
    SqliteStatement& bindNull(int position);

    // Steps once: true while a row is there; false at the end or on an error (failed() tells).
    bool step();
    // Runs a statement that returns no rows; false (and a log line) on an error.
    bool run();
    bool failed() const { return failed_; }

    std::int64_t integer(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;
    // How many columns a row of this statement has.
    int columnCount() const;

    // Makes the statement ready for the next use.
    void reset();

private:
    sqlite3* database_;
    sqlite3_stmt* statement_;
    bool failed_ = false;
};

// One use of a prepared statement: resets it when the use ends, so that no read stays open
// (an open read would pin the connection to an old snapshot of the database).
class SqliteQuery {
public:
    explicit SqliteQuery(SqliteStatement* statement) : statement_(statement) {}
    ~SqliteQuery() {
        if (statement_) statement_->reset();
    }
    SqliteQuery(const SqliteQuery&) = delete;
    SqliteQuery& operator=(const SqliteQuery&) = delete;

    // False when the SQL did not prepare.
    explicit operator bool() const { return statement_ != nullptr; }
    SqliteStatement* operator->() const { return statement_; }
    SqliteStatement& operator*() const { return *statement_; }

private:
    SqliteStatement* statement_;
};

class SqliteConnection {
public:
    // Opens (creating when asked) the database file; nothing and a log line when it fails.
    static std::unique_ptr<SqliteConnection> open(const std::string& path, bool create);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs one or more statements without results; false and a log line on an error.
    bool execute(const char* sql);

    // Runs one statement without results, prepared on first use and kept like query()'s: for
    // what runs at every batch (BEGIN, SAVEPOINT, RELEASE, COMMIT), parsed once, not each
    // time. False and a log line on an error.
    bool run(const char* sql);

    // A use of the statement for this SQL text, prepared on first use. Empty (and a log line)
    // when the SQL does not prepare.
    SqliteQuery query(const char* sql) { return SqliteQuery(prepared(sql)); }

    std::int64_t lastInsertId() const;
    int changes() const;
    sqlite3* handle() const { return database_; }

private:
    explicit SqliteConnection(sqlite3* database);
    SqliteStatement* prepared(const char* sql);
    sqlite3* database_;
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> statements_;
};

} // namespace gameserver
