#pragma once
// One statement on a PostgreSQL connection with its parameters sent apart from the text, so
// no value ever changes what the statement says. Results are owned and freed with the object.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace gameserver {

// A parameter: text, or a NULL; `binary` sends the bytes as they are (bytea).
struct PgParam {
    std::optional<std::string> value;
    bool binary = false;
    static PgParam text(std::string v) { return PgParam{std::move(v), false}; }
    static PgParam number(std::int64_t v) { return PgParam{std::to_string(v), false}; }
    static PgParam bytes(std::string v) { return PgParam{std::move(v), true}; }
    static PgParam null() { return PgParam{std::nullopt, false}; }
};

class PgResult {
public:
    // Runs the statement; ok() tells whether it succeeded (a failure is logged with the
    // server's message, never the parameters).
    PgResult(pg_conn* connection, const char* sql, const std::vector<PgParam>& params = {},
             bool binaryResult = false);
    // Runs the statement prepared on this connection under that name (pgPrepare).
    static PgResult prepared(pg_conn* connection, const std::string& name, const std::vector<PgParam>& params);
    ~PgResult();
    PgResult(PgResult&& other) noexcept : result_(other.result_), ok_(other.ok_) { other.result_ = nullptr; }
    PgResult& operator=(PgResult&&) = delete;
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    bool ok() const { return ok_; }
    int rows() const;
    std::string text(int row, int column) const;
    std::int64_t integer(int row, int column) const;
    bool isNull(int row, int column) const;
    // A bytea value as its bytes; nothing when it is NULL or cannot be decoded.
    std::optional<std::string> bytes(int row, int column) const;

    // Takes (and frees) the result of a statement run on the connection, logging a failure.
    PgResult(pg_conn* connection, pg_result* result);

private:
    pg_result* result_ = nullptr;
    bool ok_ = false;
};

// Runs a fixed text of ours (never one built from outside values), true on success; it may
// hold several statements.
bool pgExecute(pg_conn* connection, const char* sql);

// Prepares one statement of ours on the connection under the name, parsed and planned once
// for every later run there; true on success.
bool pgPrepare(pg_conn* connection, const std::string& name, const char* sql, int paramCount);
// Reads every row of a fixed query of ours through a cursor, in slices, so a table of millions
// is never one huge result; the visitor gets each slice and a row of it. False on a failure.
bool pgForEachRow(pg_conn* connection, const char* select,
                  const std::function<void(const PgResult& slice, int row)>& visit);

} // namespace gameserver
