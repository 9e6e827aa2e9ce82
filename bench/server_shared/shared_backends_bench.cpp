// The game server on PostgreSQL and Redis at scale, through HTTP on loopback: with 1,000,000
// ranked players, a world rank page of 50 and one player's rank; and durable score uploads per
// second through one and through two server processes sharing the database and the boards,
// straight and behind nginx, beside pgbench's rate for the same transaction.
//
// The benchmark starts its own PostgreSQL and Redis in a scratch folder (as the tests do),
// fills the database with SQL, and runs four servers in this process, each with its own pool
// of database and Redis connections: two that give each upload a transaction of its own and
// two that commit uploads in batches; the first one fills Redis from the database. nginx
// (deploy/'s configuration) stands in front of the batching pair. Latency counters are
// medians of single requests (median_us); rates are requests per second.

#include "AllThreadsLatency.h"
#include "BackendServices.h"
#include "BenchClient.h"

#include "engine/base/Log.h"
#include "server/app/GameServer.h"
#include "server/protocol/FormBody.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kPlayers = 1000000;
constexpr const char* kProductCode = "20260101BRSH";
// Handler threads of each process, and so its PostgreSQL and Redis connections: 32, or the
// number in STACKFALL_BENCH_THREADS.
int handlerThreads() {
    const char* set = std::getenv("STACKFALL_BENCH_THREADS");
    const int threads = set != nullptr ? std::atoi(set) : 0;
    return threads > 0 ? threads : 32;
}
// Processes 0 and 1 give each upload a transaction of its own; 2 and 3 commit uploads in
// batches with this many writers each (--commit-writers).
constexpr int kCommitWriters = 8;
constexpr int kServers = 4;
// nginx connects to the processes from this address; they believe its forwarded-for header.
constexpr const char* kProxyAddress = "127.0.0.3";

class SharedServers {
public:
    static SharedServers& instance() {
        static SharedServers servers;
        return servers;
    }
    bool ready() const { return servers_.size() == kServers; }
    int port(int index) const { return servers_[static_cast<size_t>(index)]->port(); }
    // The first of the pair of processes that commit uploads one each (0) or in batches (2).
    static int firstOfPair(bool batched) { return batched ? 2 : 0; }
    // nginx in front of the batching pair with deploy/'s configuration; -1 when it did not start.
    int proxyPort() const { return proxyPort_; }
    // As many nginx workers as a process has I/O threads for each of the two processes.
    static constexpr int kNginxWorkers = 4;
    const std::string& database() const { return database_; }

private:
    SharedServers() {
        engine::setLogSink([](std::string_view) {});
        servertest::BackendServices* services = servertest::BackendServices::shared();
        if (services == nullptr) {
            std::fprintf(stderr, "bench: %s\n", servertest::BackendServices::lastError().c_str());
            return;
        }
        const std::string database = services->freshDatabase();
        database_ = database;
        const std::string ranks = services->freshRanks();
        gameserver::ServerConfig config;
        config.databasePath = database;
        config.ranksUrl = ranks;
        config.threads = handlerThreads();
        // The benchmark's clients are players uploading as fast as they can: the rate limits
        // meant for real phones stay out of a measure of the engines under the server. Each
        // client has its own loopback address, so the per-address connection limit stays.
        config.settings.rateLimits = gameserver::RateLimitSettings::none();
        config.front.limits.trustedProxy = kProxyAddress;
        // The access log is written as in service, to nowhere.
        config.front.accessLogPath = "/dev/null";
        // The first open makes the layout; then the players go in with SQL.
        {
            auto empty = gameserver::GameServer::open(config);
            if (!empty) return;
        }
        auto fillStart = std::chrono::steady_clock::now();
        PGconn* db = PQconnectdb(database.c_str());
        const std::string fill =
            "INSERT INTO players(type, name, head, device_hash) SELECT 1, 'player' || g, g % 12, 'bench-' || g "
            "FROM generate_series(1, " +
            std::to_string(kPlayers) + ") g;"
                                       "INSERT INTO level_scores(uid, level, score, stamp) SELECT g, 1, (hashint4(g) & 262143), "
                                       "nextval('score_stamps') FROM generate_series(1, " +
            std::to_string(kPlayers) + ") g;"
                                       "ANALYZE;";
        PGresult* filled = PQexec(db, fill.c_str());
        const bool ok = PQresultStatus(filled) == PGRES_COMMAND_OK || PQresultStatus(filled) == PGRES_TUPLES_OK;
        PQclear(filled);
        // The fill's pages written out and its WAL checkpointed now, so no checkpoint of it
        // runs under the measured uploads (VACUUM may not share the fill's transaction).
        for (const char* settle : {"VACUUM", "CHECKPOINT"}) {
            PGresult* settled = PQexec(db, settle);
            PQclear(settled);
        }
        PQfinish(db);
        if (!ok) return;
        const double fillSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - fillStart).count();
        // Redis is marked filled by the empty start; empty it so the next start refills it.
        services->restartRedisEmpty();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kServers; ++i) {
            config.commitWriters = i >= firstOfPair(true) ? kCommitWriters : 0;
            auto server = gameserver::GameServer::open(config);
            if (!server) return;
            server->start();
            servers_.push_back(std::move(server));
        }
        // A process that finds the copy in Redis incomplete refills it in the background and
        // answers try-later meanwhile: the timed uploads start once both answer.
        for (int ready = 0; ready < kServers;) {
            ready = 0;
            for (const auto& server : servers_) {
                serverbench::BenchClient probe(server->port());
                ready += probe.post("getsortbylevel.action", {{"ptcode", kProductCode}, {"modal", "0"}, {"level", "1"}, {"uuid", "1"}}) ? 1 : 0;
            }
            if (std::chrono::steady_clock::now() - start > std::chrono::minutes(2)) {
                servers_.clear();
                return;
            }
            if (ready < kServers) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        proxyPort_ = services->startNginx({port(firstOfPair(true)), port(firstOfPair(true) + 1)}, kProxyAddress, kNginxWorkers);
        if (proxyPort_ < 0) std::fprintf(stderr, "bench: %s\n", servertest::BackendServices::lastError().c_str());
        std::fprintf(stderr,
                     "bench: %d players written to PostgreSQL in %.1f s; four servers started, Redis "
                     "refilled from the database, in %.1f s\n",
                     kPlayers, fillSeconds,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::vector<std::unique_ptr<gameserver::GameServer>> servers_;
    std::string database_;
    int proxyPort_ = -1;
};

// Every benchmark's setup, which the benchmark library calls on the main thread: the services'
// processes end with the thread that started them, and a multi-threaded benchmark runs on
// threads of its own that end between its runs.
void startServers(const benchmark::State&) { SharedServers::instance(); }

using Client = serverbench::BenchClient;

double medianMicros(std::vector<double>& samples) {
    if (samples.empty()) return 0;
    std::nth_element(samples.begin(), samples.begin() + static_cast<long>(samples.size() / 2), samples.end());
    return samples[samples.size() / 2];
}

template <typename Request> void timeRequests(benchmark::State& state, Request request) {
    SharedServers& servers = SharedServers::instance();
    if (!servers.ready()) {
        state.SkipWithError("the servers did not start");
        return;
    }
    Client client(servers.port(0));
    std::mt19937 random(7);
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = request(client, random);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (!ok) {
            state.SkipWithError("a request failed");
            break;
        }
    }
    state.counters["median_us"] = medianMicros(micros);
    state.SetItemsProcessed(state.iterations());
}

void BM_SharedRankTopPage(benchmark::State& state) {
    timeRequests(state, [](Client& client, std::mt19937&) {
        return client.post("getmyworldsortbypage26.action", {{"ptcode", kProductCode}, {"level", "1"}, {"p", "1"}, {"max", "50"}, {"uuid", "0"}, {"scoreOrder", "false"}});
    });
}

void BM_SharedPlayerRank(benchmark::State& state) {
    timeRequests(state, [](Client& client, std::mt19937& random) {
        const int uid = 1 + static_cast<int>(random() % kPlayers);
        return client.post("getsortbylevel.action",
                           {{"ptcode", kProductCode}, {"modal", "0"}, {"level", "1"}, {"uuid", std::to_string(uid)}});
    });
}

// Each thread logs in a guest of its own on the port it is given, then uploads ever better
// scores: every upload is a committed database write and a Redis update before its answer.
// p50_us and p99_us: over every upload of every thread.
void uploadScores(benchmark::State& state, int port, serverbench::AllThreadsLatency& latency) {
    static std::atomic<int> devices{0};
    latency.start(state);
    const int index = devices++;
    Client client(port, false, serverbench::BenchClient::playerAddress(index));
    const std::string device = "shared-uploader-" + std::to_string(index);
    if (!client.post("logintest29.action", {{"ptcode", kProductCode}, {"imei", device}, {"phoneType", "2"}, {"lcode", "1000"}, {"username", device}, {"uuid", "0"}, {"img", "1"}})) {
        state.SkipWithError("login failed");
        return;
    }
    std::string uid = client.body().substr(client.body().find("\"uuid\":") + 7);
    uid = uid.substr(0, uid.find_first_not_of("0123456789"));
    long long score = 300000;
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!client.post("uploadscore28.action",
                         {{"score", std::to_string(++score)}, {"level", "1"}, {"ptcode", kProductCode}, {"uuid", uid}})) {
            std::fprintf(stderr, "bench: an upload was answered \"%s\"\n", client.body().c_str());
            state.SkipWithError("an upload failed");
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations());
    latency.finish(state, micros);
}

// Threads spread over range(0) server processes, each client straight to its process; the
// processes commit uploads in batches when range(1) is 1, else one transaction each.
void BM_SharedScoreUploads(benchmark::State& state) {
    SharedServers& servers = SharedServers::instance();
    if (!servers.ready()) {
        state.SkipWithError("the servers did not start");
        return;
    }
    static serverbench::AllThreadsLatency latency;
    const int processes = static_cast<int>(state.range(0));
    const int first = SharedServers::firstOfPair(state.range(1) != 0);
    uploadScores(state, servers.port(first + state.thread_index() % processes), latency);
}

// The same uploads through nginx (deploy/nginx/stackfall.conf, started on loopback in the
// services' scratch folder) in front of both processes.
void BM_SharedScoreUploadsBehindNginx(benchmark::State& state) {
    SharedServers& servers = SharedServers::instance();
    const int proxy = servers.ready() ? servers.proxyPort() : -1;
    if (proxy < 0) {
        state.SkipWithError("nginx or the servers did not start");
        return;
    }
    static serverbench::AllThreadsLatency latency;
    uploadScores(state, proxy, latency);
}

// PostgreSQL's own rate for the upload's transaction, measured by pgbench in the same run on
// the same database: the same statement (session check, offer, best held) as one transaction,
// each client on a player and session of its own with ever better scores, prepared
// statements, range(0) clients for 5 s.
void BM_PgbenchUploadTransaction(benchmark::State& state) {
    SharedServers& servers = SharedServers::instance();
    if (!servers.ready()) {
        state.SkipWithError("the servers did not start");
        return;
    }
    const int clients = static_cast<int>(state.range(0));
    char folder[] = "/tmp/pgbench-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string script = std::string(folder) + "/upload.sql";
    {
        PGconn* db = PQconnectdb(servers.database().c_str());
        PQclear(PQexec(db, "INSERT INTO sessions(uid, token_hash) SELECT g, 'pgbench-' || g FROM generate_series(500001, 500200) g "
                           "ON CONFLICT DO NOTHING"));
        PQfinish(db);
        std::FILE* out = std::fopen(script.c_str(), "w");
        std::fputs("\\set uid 500001 + :client_id\n"
                   "WITH session AS (SELECT uid FROM sessions WHERE token_hash = 'pgbench-' || :uid AND uid = :uid), "
                   "offered AS (INSERT INTO level_scores(uid, level, score, stamp) "
                   "SELECT uid, 1, (extract(epoch FROM clock_timestamp()) * 1000000)::bigint, nextval('score_stamps') FROM session "
                   "ON CONFLICT (uid, level) DO UPDATE SET score = EXCLUDED.score, stamp = EXCLUDED.stamp "
                   "WHERE level_scores.score < EXCLUDED.score RETURNING score, stamp), "
                   "held AS (SELECT score, stamp FROM level_scores WHERE uid = :uid AND level = 1) "
                   "SELECT (SELECT count(*) FROM session), (SELECT score FROM offered), (SELECT stamp FROM offered), "
                   "(SELECT score FROM held), (SELECT stamp FROM held);\n",
                   out);
        std::fclose(out);
    }
    double rate = 0;
    double latencyMs = 0;
    for (auto _ : state) {
        const std::string command = "pgbench -n -M prepared -T 5 -c " + std::to_string(clients) + " -j " +
                                    std::to_string(std::min(clients, 16)) + " -f " + script + " '" + servers.database() +
                                    "' 2>&1";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        char line[512];
        while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr) {
            double value = 0;
            if (std::sscanf(line, "tps = %lf", &value) == 1) rate = value;
            if (std::sscanf(line, "latency average = %lf ms", &value) == 1) latencyMs = value;
        }
        if (pipe != nullptr) ::pclose(pipe);
    }
    std::remove(script.c_str());
    ::rmdir(folder);
    state.counters["pg_tps"] = rate;
    state.counters["pg_latency_avg_ms"] = latencyMs;
    if (rate <= 0) state.SkipWithError("pgbench gave no rate");
}

// The database's commits per upload through one process: xact_commit of the database in
// pg_stat_database before and after range(0) uploads of one player. Backends report their
// figures when idle, at most once a second and otherwise within 10 s, so each reading waits
// 11 s first; the first reading's own transaction is taken off.
std::int64_t committedTransactions(const std::string& database) {
    std::this_thread::sleep_for(std::chrono::seconds(11));
    PGconn* db = PQconnectdb(database.c_str());
    PGresult* found = PQexec(db, "SELECT xact_commit FROM pg_stat_database WHERE datname = current_database()");
    const std::int64_t commits =
        PQresultStatus(found) == PGRES_TUPLES_OK && PQntuples(found) == 1 ? std::atoll(PQgetvalue(found, 0, 0)) : -1;
    PQclear(found);
    PQfinish(db);
    return commits;
}

void BM_SharedXactCommitsPerUpload(benchmark::State& state) {
    SharedServers& servers = SharedServers::instance();
    if (!servers.ready()) {
        state.SkipWithError("the servers did not start");
        return;
    }
    Client client(servers.port(0));
    if (!client.post("logintest29.action", {{"ptcode", kProductCode}, {"imei", "commit-counter"}, {"phoneType", "2"}, {"lcode", "1000"}, {"username", "Counter"}, {"uuid", "0"}, {"img", "1"}})) {
        state.SkipWithError("login failed");
        return;
    }
    std::string uid = client.body().substr(client.body().find("\"uuid\":") + 7);
    uid = uid.substr(0, uid.find_first_not_of("0123456789"));
    const std::int64_t before = committedTransactions(servers.database());
    long long score = 300000;
    for (auto _ : state) {
        if (!client.post("uploadscore28.action",
                         {{"score", std::to_string(++score)}, {"level", "1"}, {"ptcode", kProductCode}, {"uuid", uid}})) {
            state.SkipWithError("an upload failed");
            break;
        }
    }
    const std::int64_t after = committedTransactions(servers.database());
    if (before < 0 || after < 0) {
        state.SkipWithError("pg_stat_database could not be read");
        return;
    }
    state.counters["xact_commit_per_upload"] =
        static_cast<double>(after - before - 1) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_SharedRankTopPage)->Setup(startServers)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_SharedPlayerRank)->Setup(startServers)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_SharedXactCommitsPerUpload)->Setup(startServers)->Arg(2000)->Iterations(2000)->UseRealTime();
// PostgreSQL's own rate and the server's, side by side for each client count, so the machine's
// other work of those minutes weighs on both alike.
BENCHMARK(BM_PgbenchUploadTransaction)->Setup(startServers)->Arg(32)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SharedScoreUploads)->Setup(startServers)->UseRealTime()->MinTime(5.0)->ArgNames({"processes", "batched"})->ArgsProduct({{1, 2}, {0, 1}})->Threads(32);
BENCHMARK(BM_SharedScoreUploadsBehindNginx)->Setup(startServers)->UseRealTime()->MinTime(5.0)->Threads(32);
BENCHMARK(BM_PgbenchUploadTransaction)->Setup(startServers)->Arg(128)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SharedScoreUploads)->Setup(startServers)->UseRealTime()->MinTime(5.0)->ArgNames({"processes", "batched"})->ArgsProduct({{1, 2}, {0, 1}})->Threads(128);
BENCHMARK(BM_SharedScoreUploadsBehindNginx)->Setup(startServers)->UseRealTime()->MinTime(5.0)->Threads(128);

} // namespace
