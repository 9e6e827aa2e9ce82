// Spent replays dropped a second, on SQLite and on PostgreSQL: a queue of finished jobs, half
// rejected a month ago and half outranked a day ago, each holding the recorded bot game as the
// game uploads it (zlib, 5,668 bytes), swept by passes of 500 (the server's default) or 5,000
// rows until none is left. The clock runs over the passes only; the queue is filled afresh
// before each iteration. rows_per_s is the jobs over that time. On PostgreSQL the benchmark
// also reports what a job keeps for ever once its replay is gone: kept_row_bytes (the row) and
// key_bytes (its entries in the primary key and the digest's unique index, digests of 64 hex
// characters as the server writes them).
//
// The PostgreSQL one starts its own database server in a scratch folder, as the server's tests
// do; the SQLite file lives in a scratch folder too (WAL, synchronous=FULL, as the server runs).

#include "BackendServices.h"
#include "ZlibText.h"

#include "engine/base/Log.h"
#include "server/store/GroupCommit.h"
#include "server/store/PostgresConnectionPool.h"
#include "server/store/PostgresQuery.h"
#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"
#include "server/verify/PostgresProofQueue.h"
#include "server/verify/SqliteProofQueue.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr int kJobs = 20'000;

const std::string& compressedGame() {
    static const std::string game = [] {
        std::ifstream file(GAME_BENCH_STORED_REPLAY, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return servertest::zlibCompressed(text.str());
    }();
    return game;
}

// Sweeps until a pass finds nothing; the seconds taken and the rows dropped.
double sweepAll(gameserver::ProofQueue& queue, int rowsPerPass, std::int64_t& dropped) {
    const gameserver::ReplayKeepTimes keep; // the server's defaults: 14 days, and at once
    const auto start = std::chrono::steady_clock::now();
    dropped = 0;
    for (;;) {
        auto pass = queue.dropSpentReplays(keep, rowsPerPass);
        if (!pass || *pass == 0) break;
        dropped += *pass;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One iteration's sweep of the whole filled queue, timed and added to the totals; false (the
// benchmark told why) when not every spent replay went.
bool timedSweep(benchmark::State& state, gameserver::ProofQueue& queue, double& seconds, std::int64_t& rows) {
    std::int64_t dropped = 0;
    const double elapsed = sweepAll(queue, static_cast<int>(state.range(0)), dropped);
    if (dropped != kJobs) {
        state.SkipWithError("not every spent replay was dropped");
        return false;
    }
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    rows += dropped;
    return true;
}

void report(benchmark::State& state, double seconds, std::int64_t rows) {
    state.counters["rows_per_s"] = seconds > 0 ? static_cast<double>(rows) / seconds : 0;
    state.counters["rows_per_pass"] = static_cast<double>(state.range(0));
}

void BM_SweepSqlite(benchmark::State& state) {
    engine::setLogSink([](std::string_view) {});
    testsupport::TempDir dir("retention-bench-");
    auto store = gameserver::SqliteStore::open(dir.file("bench.db"));
    if (!store) {
        state.SkipWithError("no SQLite store");
        return;
    }
    gameserver::SqliteProofQueue queue(store->writer(), store->readers());
    double seconds = 0;
    std::int64_t rows = 0;
    for (auto _ : state) {
        const bool filled = store->writer().run([](gameserver::SqliteConnection& db) {
            if (!db.execute("DELETE FROM proof_jobs")) return false;
            // Microseconds, as the queue keeps its times: rejected 30 days ago, outranked a day ago.
            auto fill = db.query(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                "INSERT INTO proof_jobs(uid, level, score, replay_digest, replay, state, created_at, finished_at, "
                "outranked_at) SELECT i, 1, 100, printf('%064d', i), ?2, 2 - i % 2, ?3, ?3, "
                "CASE WHEN i % 2 = 1 THEN ?4 ELSE 0 END FROM n");
            if (!fill) return false;
            const std::int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count();
            const std::int64_t day = 86'400'000'000LL;
            fill->bind(1, std::int64_t{kJobs}).bindBlob(2, compressedGame()).bind(3, now - 30 * day).bind(4, now - day);
            return fill->run();
        });
        if (!filled) {
            state.SkipWithError("the queue could not be filled");
            return;
        }
        if (!timedSweep(state, queue, seconds, rows)) return;
    }
    report(state, seconds, rows);
}

void BM_SweepPostgres(benchmark::State& state) {
    engine::setLogSink([](std::string_view) {});
    servertest::BackendServices* services = servertest::BackendServices::shared();
    if (services == nullptr) {
        state.SkipWithError(servertest::BackendServices::lastError().c_str());
        return;
    }
    auto store = gameserver::PostgresStore::open(services->freshDatabase(), 2);
    if (!store) {
        state.SkipWithError("no PostgreSQL store");
        return;
    }
    gameserver::PostgresProofQueue queue(store->pool());
    double seconds = 0;
    std::int64_t rows = 0;
    for (auto _ : state) {
        {
            auto db = store->pool().lease();
            const bool filled =
                gameserver::pgExecute(db.get(), "TRUNCATE proof_jobs") &&
                gameserver::PgResult(db.get(),
                                     "INSERT INTO proof_jobs(uid, level, score, replay_digest, replay, state, "
                                     "finished_at, outranked_at) SELECT g, 1, 100, md5(g::text) || md5((-g)::text), $2, 2 - g % 2, "
                                     "now() - interval '30 days', CASE WHEN g % 2 = 1 THEN now() - interval '1 day' END "
                                     "FROM generate_series(1, $1) g",
                                     {gameserver::PgParam::number(kJobs), gameserver::PgParam::bytes(compressedGame())})
                    .ok() &&
                gameserver::pgExecute(db.get(), "VACUUM ANALYZE proof_jobs") &&
                gameserver::pgExecute(db.get(), "CHECKPOINT");
            if (!filled) {
                state.SkipWithError("the queue could not be filled");
                return;
            }
            gameserver::PgResult keys(db.get(), "SELECT (pg_relation_size('proof_jobs_pkey') + "
                                                "pg_relation_size('proof_jobs_replay_digest_key')) / count(*) "
                                                "FROM proof_jobs");
            if (keys.rows() == 1) state.counters["key_bytes"] = static_cast<double>(keys.integer(0, 0));
        }
        if (!timedSweep(state, queue, seconds, rows)) return;
    }
    auto db = store->pool().lease();
    gameserver::PgResult kept(db.get(), "SELECT avg(pg_column_size(p.*))::bigint FROM proof_jobs p");
    if (kept.rows() == 1) state.counters["kept_row_bytes"] = static_cast<double>(kept.integer(0, 0));
    report(state, seconds, rows);
}

BENCHMARK(BM_SweepSqlite)->Arg(500)->Arg(5000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepPostgres)->Arg(500)->Arg(5000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
