// The game server at scale, measured through HTTP on loopback as the game reaches it:
// with 1,000,000 ranked players, a world rank page of 50 (the top page the board shows, and
// pages deep in the board) and one player's rank; and durable score uploads per second from
// several client threads, each upload committed to disk before its answer.
//
// The server runs in this process on a copy of the cached database. Its request log goes to
// a sink that drops the lines (they are still formatted). Latency counters are medians of the
// individual requests (median_us); rates are requests per second of wall time.

#include "AllThreadsLatency.h"
#include "BenchClient.h"
#include "BenchDatabase.h"

#include "engine/base/Log.h"
#include "server/app/GameServer.h"
#include "server/protocol/FormBody.h"
#include "server/store/SqliteConnection.h"
#include "server/store/SqliteStore.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kPlayers = 1000000;
constexpr const char* kProductCode = "20260101BRSH";

// The process's resident memory, from /proc.
long residentMiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
    std::fclose(status);
    return kib < 0 ? -1 : kib / 1024;
}

// A copy of the cached database in a scratch folder, and the server on it.
class BenchServer {
public:
    static BenchServer& instance() {
        static BenchServer server;
        return server;
    }
    int port() const { return server_ ? server_->port() : -1; }
    gameserver::SqliteStore* sqlite() { return server_ ? server_->sqliteStore() : nullptr; }

private:
    BenchServer() {
        engine::setLogSink([](std::string_view) {});
        std::string cached = serverbench::cachedDatabase(BENCH_CACHE_DIR, kPlayers);
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/serverbench-XXXXXX";
        if (cached.empty() || ::mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        std::string copy = folder_ + "/game.db";
        std::error_code copied;
        std::filesystem::copy_file(cached, copy, copied);
        if (copied) return;
        gameserver::ServerConfig config;
        config.databasePath = copy;
        config.threads = 32; // the handler pool: reads and the writer's queue, not connections
        // The front's I/O threads: the server's default, or the number in STACKFALL_BENCH_IO_THREADS.
        if (const char* io = std::getenv("STACKFALL_BENCH_IO_THREADS"); io != nullptr && std::atoi(io) > 0)
            config.front.ioThreads = std::atoi(io);
        // The benchmark's clients are players uploading as fast as they can: the rate limits
        // meant for real phones stay out of a measure of the engines under the server. Each
        // client has its own loopback address, so the per-address connection limit stays.
        config.settings.rateLimits = gameserver::RateLimitSettings::none();
        // The access log is written as in service, to nowhere.
        config.front.accessLogPath = "/dev/null";
        auto start = std::chrono::steady_clock::now();
        server_ = gameserver::GameServer::open(config);
        startSeconds_ =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (server_) server_->start();
        std::fprintf(stderr,
                     "bench: server on %d players started (rank index rebuilt) in %.2f s, "
                     "resident memory %ld MiB\n",
                     kPlayers, startSeconds_, residentMiB());
    }
    ~BenchServer() {
        server_.reset();
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

    std::string folder_;
    std::unique_ptr<gameserver::GameServer> server_;
    double startSeconds_ = 0;
};

// One client connection kept open between requests, with its own cookies.
// A client of the benchmark's server.
class Client : public serverbench::BenchClient {
public:
    explicit Client(bool freshConnections = false, const std::string& sourceAddress = {})
        : serverbench::BenchClient(BenchServer::instance().port(), freshConnections, sourceAddress) {}
};

double medianMicros(std::vector<double>& samples) {
    if (samples.empty()) return 0;
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

// Runs the request once per iteration on the client and reports the median of their times
// (averaged over threads when several run).
template <typename Request>
void timeRequests(benchmark::State& state, Client& client, Request request) {
    std::mt19937 random(7 + static_cast<unsigned>(state.thread_index()));
    std::vector<double> micros;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bool ok = request(client, random);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        if (!ok) {
            state.SkipWithError("a request failed");
            break;
        }
    }
    state.counters["median_us"] =
        benchmark::Counter(medianMicros(micros), benchmark::Counter::kAvgThreads);
    state.SetItemsProcessed(state.iterations());
}

template <typename Request> void timeRequests(benchmark::State& state, Request request) {
    if (BenchServer::instance().port() < 0) {
        state.SkipWithError("the server did not start");
        return;
    }
    Client client;
    timeRequests(state, client, request);
}

std::map<std::string, std::string> pageForm(int page) {
    return {{"ptcode", kProductCode},
            {"level", "1"},
            {"p", std::to_string(page)},
            {"max", "50"},
            {"uuid", "0"},
            {"scoreOrder", "false"}};
}

void BM_RankTopPage(benchmark::State& state) {
    timeRequests(state, [](Client& client, std::mt19937&) {
        return client.post("getmyworldsortbypage26.action", pageForm(1));
    });
}

void BM_RankDeepPage(benchmark::State& state) {
    timeRequests(state, [](Client& client, std::mt19937& random) {
        int page = 1 + static_cast<int>(random() % (kPlayers / 50));
        return client.post("getmyworldsortbypage26.action", pageForm(page));
    });
}

void BM_PlayerRank(benchmark::State& state) {
    timeRequests(state, [](Client& client, std::mt19937& random) {
        int uid = 1 + static_cast<int>(random() % kPlayers);
        return client.post("getsortbylevel.action", {{"ptcode", kProductCode},
                                                     {"modal", "0"},
                                                     {"level", "1"},
                                                     {"uuid", std::to_string(uid)}});
    });
}

// Each thread logs in a guest of its own once, then uploads ever better scores, so every
// upload is a write that must reach the disk before its answer.
void BM_ScoreUploads(benchmark::State& state) {
    if (BenchServer::instance().port() < 0) {
        state.SkipWithError("the server did not start");
        return;
    }
    static std::atomic<int> devices{0};
    const int index = devices++;
    Client client(state.range(0) != 0, serverbench::BenchClient::playerAddress(index));
    std::string device = "bench-uploader-" + std::to_string(index);
    if (!client.post("logintest29.action", {{"ptcode", kProductCode},
                                            {"imei", device},
                                            {"phoneType", "2"},
                                            {"lcode", "1000"},
                                            {"username", device},
                                            {"uuid", "0"},
                                            {"img", "1"}})) {
        state.SkipWithError("login failed");
        return;
    }
    std::string uid = client.body().substr(client.body().find("\"uuid\":") + 7);
    uid = uid.substr(0, uid.find_first_not_of("0123456789"));
    static serverbench::AllThreadsLatency latency;
    latency.start(state);
    std::vector<double> micros;
    std::uint64_t batchesBefore = BenchServer::instance().sqlite()->commitBatches();
    long long score = 300000; // above every generated score: each upload moves up the board
    timeRequests(state, client, [&](Client& uploader, std::mt19937&) {
        const auto started = std::chrono::steady_clock::now();
        const bool ok = uploader.post("uploadscore28.action", {{"score", std::to_string(++score)},
                                                               {"level", "1"},
                                                               {"ptcode", kProductCode},
                                                               {"uuid", uid}});
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
        return ok;
    });
    latency.finish(state, micros);
    if (state.thread_index() == 0) {
        std::uint64_t batches = BenchServer::instance().sqlite()->commitBatches() - batchesBefore;
        state.counters["commits"] = static_cast<double>(batches);
    }
}

// What the disk and SQLite give at best for the uploads: one writer, no HTTP, on a copy of the
// same database with the store's settings (WAL, synchronous=FULL), committing whole batches of
// range(0) uploads, each the writes of one upload through the server (its session checked,
// the best held read, the better score kept) in a savepoint of its own, as the store's writer
// runs them. range(0) is the most the writer could gather with that many clients.
void BM_OneWriterWholeBatches(benchmark::State& state) {
    const int batch = static_cast<int>(state.range(0));
    const std::string cached = serverbench::cachedDatabase(BENCH_CACHE_DIR, kPlayers);
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/onewriter-XXXXXX";
    std::error_code failed;
    if (cached.empty() || ::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no database");
        return;
    }
    const std::string copy = folder + "/game.db";
    std::filesystem::copy_file(cached, copy, failed);
    auto db = failed ? nullptr : gameserver::SqliteConnection::open(copy, false);
    if (!db || !db->execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL")) {
        std::filesystem::remove_all(folder, failed);
        state.SkipWithError("the copy did not open");
        return;
    }
    bool ok = db->execute("BEGIN");
    for (int uid = 1; uid <= batch; ++uid) {
        auto session = db->query("INSERT OR REPLACE INTO sessions(uid, token_hash) VALUES(?, ?)");
        ok = ok && session && session->bind(1, static_cast<std::int64_t>(uid)).bind(2, "writer-" + std::to_string(uid)).run();
    }
    ok = ok && db->execute("COMMIT");
    std::int64_t score = 300000;
    std::int64_t stamp = 1LL << 40;
    for (auto _ : state) {
        ok = ok && db->execute("BEGIN IMMEDIATE");
        ++score;
        for (int uid = 1; uid <= batch && ok; ++uid) {
            ok = db->execute("SAVEPOINT piece");
            auto owner = db->query("SELECT uid FROM sessions WHERE token_hash = ?");
            const std::string token = "writer-" + std::to_string(uid);
            ok = ok && owner && owner->bind(1, token).step() && owner->integer(0) == uid;
            auto held = db->query("SELECT score, stamp FROM level_scores WHERE uid = ? AND level = ?");
            ok = ok && held;
            if (ok) {
                held->bind(1, static_cast<std::int64_t>(uid)).bind(2, std::int64_t{1});
                ok = held->step() ? held->integer(0) < score : !held->failed();
            }
            auto save = db->query("INSERT OR REPLACE INTO level_scores(uid, level, score, stamp) VALUES(?, ?, ?, ?)");
            ok = ok && save &&
                 save->bind(1, static_cast<std::int64_t>(uid)).bind(2, std::int64_t{1}).bind(3, score).bind(4, ++stamp).run();
            ok = ok && db->execute("RELEASE piece");
        }
        ok = ok && db->execute("COMMIT");
        if (!ok) {
            state.SkipWithError("a batch failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * batch);
    db.reset();
    std::filesystem::remove_all(folder, failed);
}

BENCHMARK(BM_RankTopPage)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_RankDeepPage)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_PlayerRank)->UseRealTime()->MinTime(1.0);
// Argument 0: connections kept open; 1: a new connection per upload, as the game makes.
BENCHMARK(BM_ScoreUploads)
    ->ArgName("fresh_connections")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->MinTime(2.0)
    ->Threads(1)
    ->Threads(8)
    ->Threads(16)
    ->Threads(32)
    ->Threads(128);
// In the same run as the uploads at 32 and 128 clients above: items_per_second is the
// writer's rate to set beside theirs.
BENCHMARK(BM_OneWriterWholeBatches)->Arg(32)->Arg(128)->UseRealTime()->MinTime(3.0);

} // namespace
