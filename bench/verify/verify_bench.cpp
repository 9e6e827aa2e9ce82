// Verified games a second on PostgreSQL: the recorded bot game (29,476 frames, about eight
// minutes of play) queued again and again under distinct digests, and one, two or four
// stackfall-verify processes re-playing them, each taking its jobs with FOR UPDATE SKIP LOCKED
// under a lease and recording its verdict. The workers are started and ready (their engines
// made, their tables read) before the clock starts; the clock runs from the queueing of a
// batch to the last verdict. games_per_s is the batch over that time.
//
// The benchmark starts its own PostgreSQL in a scratch folder, as the server's tests do.

#include "BackendServices.h"
#include "ChildProcess.h"
#include "ZlibText.h"

#include "engine/base/Log.h"
#include "server/store/PostgresConnectionPool.h"
#include "server/store/PostgresQuery.h"
#include "server/store/PostgresStore.h"
#include "server/verify/PostgresProofQueue.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kGamesPerWorker = 24;

struct BenchDatabase {
    std::string url;
    std::unique_ptr<gameserver::PostgresStore> store;
    std::unique_ptr<gameserver::PostgresProofQueue> queue;
    std::string compressedGame;
};

BenchDatabase& database() {
    static BenchDatabase db = [] {
        BenchDatabase made;
        engine::setLogSink([](std::string_view) {});
        servertest::BackendServices* services = servertest::BackendServices::shared();
        if (services == nullptr) {
            std::fprintf(stderr, "bench: %s\n", servertest::BackendServices::lastError().c_str());
            return made;
        }
        made.url = services->freshDatabase();
        made.store = gameserver::PostgresStore::open(made.url, 2);
        if (made.store) made.queue = std::make_unique<gameserver::PostgresProofQueue>(made.store->pool());
        std::ifstream file(GAME_BENCH_STORED_REPLAY, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        made.compressedGame = servertest::zlibCompressed(text.str());
        return made;
    }();
    return db;
}

std::int64_t count(BenchDatabase& db, const char* sql) {
    auto lease = db.store->pool().lease();
    gameserver::PgResult result(lease.get(), sql);
    return result.rows() == 1 ? result.integer(0, 0) : -1;
}

void BM_VerifiedGames(benchmark::State& state) {
    BenchDatabase& db = database();
    if (!db.queue || db.compressedGame.empty()) {
        state.SkipWithError("no PostgreSQL or no recorded game");
        return;
    }
    const int workers = static_cast<int>(state.range(0));
    const int games = kGamesPerWorker * workers;
    std::vector<std::unique_ptr<servertest::ChildProcess>> processes;
    for (int i = 0; i < workers; ++i) {
        const std::string id = "bench-" + std::to_string(i);
        processes.push_back(std::make_unique<servertest::ChildProcess>(std::vector<std::string>{
            STACKFALL_VERIFY_PATH, "--pg", db.url, "--worker-id", id, "--assets", GAME_BENCH_RESOURCES_DIR}));
        if (processes.back()->nextLine(60000) != "worker " + id + " ready") {
            state.SkipWithError("a worker did not start");
            return;
        }
    }
    static int batch = 0;
    double seconds = 0;
    for (auto _ : state) {
        ++batch;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < games; ++i) {
            const std::string digest = "bench-" + std::to_string(batch) + "-" + std::to_string(i);
            db.queue->enqueue({i + 1, {1, GAME_BENCH_STORED_REPLAY_SCORE}, digest, db.compressedGame});
        }
        while (count(db, "SELECT count(*) FROM proof_jobs WHERE state = 0") > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    if (count(db, "SELECT count(*) FROM proof_jobs WHERE state <> 1") != 0)
        state.SkipWithError("a game was not verified");
    for (auto& process : processes) process->stopWith(SIGTERM);
    state.counters["games_per_s"] = seconds > 0 ? games * static_cast<double>(state.iterations()) / seconds : 0;
    state.counters["workers"] = workers;
}

BENCHMARK(BM_VerifiedGames)->Arg(1)->Arg(2)->Arg(4)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
