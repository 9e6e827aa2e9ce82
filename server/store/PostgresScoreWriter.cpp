#include "server/store/PostgresScoreWriter.h"

#include "engine/base/Log.h"

#include <libpq-fe.h>

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace gameserver {

// One statement, so one transaction on its own: the session check, the offer (the better
// score wins; an equal score keeps the earlier one) and the best held before it. A
// data-modifying WITH runs exactly once; the plain reads see the table as it was when the
// statement began.
const char* const kSessionScoreOfferSql =
    "WITH session AS (SELECT uid FROM sessions WHERE token_hash = $1 AND uid = $2), "
    "offered AS (INSERT INTO level_scores(uid, level, score, stamp) "
    "SELECT uid, $3, $4, nextval('score_stamps') FROM session "
    "ON CONFLICT (uid, level) DO UPDATE SET score = EXCLUDED.score, stamp = EXCLUDED.stamp "
    "WHERE level_scores.score < EXCLUDED.score RETURNING score, stamp), "
    "held AS (SELECT score, stamp FROM level_scores WHERE uid = $2 AND level = $3) "
    "SELECT (SELECT count(*) FROM session), (SELECT score FROM offered), (SELECT stamp FROM offered), "
    "(SELECT score FROM held), (SELECT stamp FROM held)";

SessionScoreOffer sessionScoreOfferOf(const PgResult& taken, PGconn* connection, int uid, int level,
                                      std::int64_t score) {
    SessionScoreOffer offer;
    if (taken.rows() != 1) return offer;
    if (taken.integer(0, 0) != 1) {
        offer.session = Lookup::Missing;
        return offer;
    }
    if (!taken.isNull(0, 1)) {
        offer.session = Lookup::Found;
        offer.best = {taken.integer(0, 1), taken.integer(0, 2), true};
        return offer;
    }
    if (!taken.isNull(0, 3) && taken.integer(0, 3) >= score) {
        offer.session = Lookup::Found;
        offer.best = {taken.integer(0, 3), taken.integer(0, 4), false};
        return offer;
    }
    // Not taken, yet the best seen at the start was lower: another upload of this player
    // committed a better score meanwhile. Read what is held now.
    PgResult held(connection, "SELECT score, stamp FROM level_scores WHERE uid = $1 AND level = $2",
                  {PgParam::number(uid), PgParam::number(level)});
    if (held.rows() != 1) return offer;
    offer.session = Lookup::Found;
    offer.best = {held.integer(0, 0), held.integer(0, 1), false};
    return offer;
}

namespace {

constexpr const char* kStatementName = "stackfall_batched_upload";

// Sends BEGIN, the uploads' statements and COMMIT in one pipeline and reads every answer: the
// statements' rows when all of it committed, nothing when any part failed (the database then
// rolled the whole transaction back).
std::optional<std::vector<PgResult>> runPipelined(PGconn* db, const std::vector<const std::vector<PgParam>*>& uploads) {
    if (PQenterPipelineMode(db) != 1) return std::nullopt;
    bool sent = PQsendQueryParams(db, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    std::vector<const char*> values;
    for (const std::vector<PgParam>* params : uploads) {
        values.clear();
        for (const PgParam& param : *params) values.push_back(param.value ? param.value->c_str() : nullptr);
        sent = sent && PQsendQueryPrepared(db, kStatementName, static_cast<int>(values.size()), values.data(), nullptr,
                                           nullptr, 0) == 1;
    }
    sent = sent && PQsendQueryParams(db, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    sent = sent && PQpipelineSync(db) == 1;
    if (!sent) {
        engine::log("store: a batch of uploads could not be sent: %s", PQerrorMessage(db));
        PQexitPipelineMode(db);
        return std::nullopt;
    }
    // Each query's answer is its results, then a null; the sync comes last.
    bool ok = true;
    bool broken = false;
    std::vector<PgResult> rows;
    const std::size_t queries = uploads.size() + 2;
    for (std::size_t query = 0; query < queries; ++query) {
        PGresult* result = PQgetResult(db);
        if (result == nullptr) {
            ok = false; // the connection broke
            broken = true;
            break;
        }
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_PIPELINE_ABORTED) {
            // After the failure (logged with its own answer): skipped by the database.
            ok = false;
            PQclear(result);
        } else {
            PgResult answer(db, result); // logs a failure
            ok = ok && answer.ok();
            if (query > 0 && query + 1 < queries) rows.push_back(std::move(answer));
        }
        while ((result = PQgetResult(db)) != nullptr) PQclear(result);
    }
    if (!broken) {
        PGresult* sync = PQgetResult(db);
        ok = ok && sync != nullptr && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
        if (sync != nullptr) PQclear(sync);
    }
    // Answers left unread (a broken connection) keep the connection in pipeline mode: the
    // caller then makes it again before anyone else uses it.
    if (PQexitPipelineMode(db) != 1) ok = false;
    if (!ok) return std::nullopt;
    return rows;
}

} // namespace

PostgresScoreWriter::PostgresScoreWriter(PostgresConnectionPool& pool, int writers)
    : pool_(pool),
      batcher_(writers, kMaxBatch, [this](const std::vector<Pending*>& batch) { return commitBatch(batch); }) {}

SessionScoreOffer PostgresScoreWriter::offer(const std::string& tokenHash, int uid, int level, std::int64_t score) {
    Pending pending;
    pending.params = {PgParam::text(tokenHash), PgParam::number(uid), PgParam::number(level), PgParam::number(score)};
    pending.uid = uid;
    pending.level = level;
    pending.score = score;
    if (!batcher_.submit(pending)) return {};
    return pending.offer;
}

StoreCounters PostgresScoreWriter::counters() const { return batcher_.counters(); }

bool PostgresScoreWriter::commitBatch(const std::vector<Pending*>& batch) {
    // The callers' parameters, not copies: each caller waits on its piece until this returns.
    std::vector<const std::vector<PgParam>*> uploads;
    uploads.reserve(batch.size());
    for (const Pending* pending : batch) uploads.push_back(&pending->params);
    auto db = pool_.lease();
    // A connection that broke (the database restarted) is made again and the batch sent once
    // more: each statement may safely run twice (the better score is kept either way).
    std::optional<std::vector<PgResult>> rows;
    bool remade = false; // the connection was made again after this batch's last attempt
    for (int attempt = 0; attempt < 2 && !rows; ++attempt) {
        if (attempt > 0 && !remade && !db.reconnect()) break; // the statements themselves failed
        remade = false;
        std::unordered_set<std::string>& prepared = db.preparedStatements();
        if (!prepared.contains(kStatementName)) {
            if (!pgPrepare(db.get(), kStatementName, kSessionScoreOfferSql, 4)) continue;
            prepared.insert(kStatementName);
        }
        rows = runPipelined(db.get(), uploads);
        if (PQpipelineStatus(db.get()) != PQ_PIPELINE_OFF) {
            // Left in pipeline mode with answers unread: no use to the next lease as it is.
            PQreset(db.get());
            prepared.clear();
            remade = PQstatus(db.get()) == CONNECTION_OK;
        }
    }
    if (!rows) return false; // every offer stays Unavailable: nothing of the batch was committed
    for (std::size_t i = 0; i < batch.size(); ++i) {
        Pending& pending = *batch[i];
        pending.offer = sessionScoreOfferOf((*rows)[i], db.get(), pending.uid, pending.level, pending.score);
    }
    return true;
}

} // namespace gameserver
