/*
 * Sends statements through libpq and turns its answers into values. Statements with parameters
 * pass through ParamArrays and end in a PgResult, which owns the PGresult and settles once whether
 * it succeeded; its accessors check that flag, so a failed statement reads as having no rows.
 * pgExecute and pgPrepare free their results themselves and return only success. pgForEachRow
 * combines the two styles: pgExecute for the transaction and cursor, a PgResult for each slice.
 */
#include "server/store/PostgresQuery.h"

#include "engine/base/Log.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace gameserver {

namespace {

// The parameters as libpq takes them: values, lengths and formats side by side.
struct ParamArrays {
    // Holds pointers into the parameters' strings, not copies, so the parameters must outlive the
    // libpq call. A null pointer is SQL NULL, which keeps it apart from an empty string. libpq
    // uses the lengths only for binary values; text is read up to its terminating zero.
    explicit ParamArrays(const std::vector<PgParam>& params) {
        for (const PgParam& param : params) {
            values.push_back(param.value ? param.value->data() : nullptr);
            lengths.push_back(param.value ? static_cast<int>(param.value->size()) : 0);
            formats.push_back(param.binary ? 1 : 0);
        }
    }
    int count() const { return static_cast<int>(values.size()); }
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
};

PGresult* runWithParams(PGconn* connection, const char* sql, const std::vector<PgParam>& params, bool binaryResult) {
    const ParamArrays arrays(params);
    return PQexecParams(connection, sql, arrays.count(), nullptr, arrays.values.data(), arrays.lengths.data(),
                        arrays.formats.data(), binaryResult ? 1 : 0);
}

} // namespace

PgResult::PgResult(PGconn* connection, const char* sql, const std::vector<PgParam>& params, bool binaryResult)
    : PgResult(connection, runWithParams(connection, sql, params, binaryResult)) {}

PgResult PgResult::prepared(PGconn* connection, const std::string& name, const std::vector<PgParam>& params) {
    const ParamArrays arrays(params);
    // The final 0 asks for results as text, the form that integer() and bytes() parse.
    return PgResult(connection, PQexecPrepared(connection, name.c_str(), arrays.count(), arrays.values.data(),
                                               arrays.lengths.data(), arrays.formats.data(), 0));
}

PgResult::PgResult(PGconn* connection, PGresult* result) : result_(result) {
    // libpq returns no result at all when, for example, memory runs out or the statement cannot be
    // sent; that counts as a failure, and the message then comes from the connection.
    const ExecStatusType status = result_ != nullptr ? PQresultStatus(result_) : PGRES_FATAL_ERROR;
    ok_ = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok_) {
        engine::log("store: a statement failed: %s",
                    result_ != nullptr ? PQresultErrorMessage(result_) : PQerrorMessage(connection));
    }
}

PgResult::~PgResult() {
    if (result_ != nullptr) PQclear(result_);
}

int PgResult::rows() const { return ok_ ? PQntuples(result_) : 0; }

std::string PgResult::text(int row, int column) const {
    if (!ok_ || row >= PQntuples(result_)) return std::string();
    // The explicit length keeps any zero bytes in the value. A NULL also comes back as an empty
    // string, so only isNull() tells the two apart.
    return std::string(PQgetvalue(result_, row, column), static_cast<size_t>(PQgetlength(result_, row, column)));
}

std::int64_t PgResult::integer(int row, int column) const {
    if (!ok_ || row >= PQntuples(result_) || PQgetisnull(result_, row, column)) return 0;
    return std::strtoll(PQgetvalue(result_, row, column), nullptr, 10);
}

bool PgResult::isNull(int row, int column) const {
    return !ok_ || row >= PQntuples(result_) || PQgetisnull(result_, row, column);
}

std::optional<std::string> PgResult::bytes(int row, int column) const {
    if (isNull(row, column)) return std::nullopt;
    size_t length = 0;
    // Decodes bytea's text form, for example \x4142 to the two bytes "AB", into memory that libpq
    // allocates and PQfreemem must release.
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row, column)), &length);
    if (raw == nullptr) return std::nullopt;
    std::string decoded(reinterpret_cast<const char*>(raw), length);
    PQfreemem(raw);
    return decoded;
}

bool pgExecute(PGconn* connection, const char* sql) {
    // Plain execution: a fixed text of ours that may hold several statements (a migration).
    PGresult* result = PQexec(connection, sql);
    const ExecStatusType status = result != nullptr ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok) engine::log("store: a statement failed: %s", result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(connection));
    if (result != nullptr) PQclear(result);
    return ok;
}

bool pgPrepare(PGconn* connection, const std::string& name, const char* sql, int paramCount) {
    PGresult* result = PQprepare(connection, name.c_str(), sql, paramCount, nullptr);
    const bool ok = result != nullptr && PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ok) engine::log("store: a statement could not be prepared: %s", result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(connection));
    if (result != nullptr) PQclear(result);
    return ok;
}

bool pgForEachRow(PGconn* connection, const char* select,
                  const std::function<void(const PgResult& slice, int row)>& visit) {
    // The cursor lives only inside a transaction, hence the BEGIN. Its name is fixed, so the
    // visitor must not start another pgForEachRow on the same connection.
    const std::string declare = std::string("DECLARE each_row NO SCROLL CURSOR FOR ") + select;
    if (!pgExecute(connection, "BEGIN") || !pgExecute(connection, declare.c_str())) {
        pgExecute(connection, "ROLLBACK");
        return false;
    }
    bool ok = true;
    for (;;) {
        PgResult slice(connection, "FETCH 50000 FROM each_row");
        if (!slice.ok()) {
            // Rows of earlier slices have already been visited by now, so a caller that gets false
            // may hold part of the table.
            ok = false;
            break;
        }
        // An empty slice marks the end: 120000 rows arrive as 50000, 50000, 20000 and then 0. Each
        // slice is freed before the next fetch, so the visitor must not keep a reference to it.
        if (slice.rows() == 0) break;
        for (int i = 0; i < slice.rows(); ++i) visit(slice, i);
    }
    pgExecute(connection, ok ? "COMMIT" : "ROLLBACK");
    return ok;
}

} // namespace gameserver
