#include "server/app/GameServer.h"

#include "engine/base/Log.h"
#include "server/app/StoreMetrics.h"
#include "server/http/HttpFront.h"
#include "server/rank/OrderStatisticsRankIndex.h"
#include "server/rank/RedisRankIndex.h"
#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"
#include "server/verify/BoardFeeder.h"
#include "server/verify/PostgresProofQueue.h"
#include "server/verify/SqliteProofQueue.h"
#include "server/verify/VerifyThread.h"

#include <unistd.h>

#include <csignal>

namespace gameserver {

namespace {

// Every score the boards rank: the best uploaded scores, or only the verified ones.
using BoardSource = std::function<bool(const std::function<void(const LevelScoreRow&)>&)>;

// The in-process boards, rebuilt from every score of the source.
std::unique_ptr<RankIndex> rebuildInProcess(const BoardSource& source, const std::string& databasePath) {
    auto ranks = std::make_unique<OrderStatisticsRankIndex>();
    std::size_t scores = 0;
    const bool read = source([&](const LevelScoreRow& row) {
        ranks->offer(row.level, row.uid, row.score, row.stamp);
        ++scores;
    });
    if (!read) {
        engine::log("server: cannot read the scores of %s", redactedUrl(databasePath).c_str());
        return nullptr;
    }
    engine::log("server: rank index rebuilt from %zu scores", scores);
    return ranks;
}

// The shared boards in Redis, refilled from the source when Redis holds no complete copy (a
// new or emptied Redis). The verified boards live under keys of their own, so a Redis filled
// while verification was off never passes unverified scores off as verified.
std::unique_ptr<RankIndex> openRedis(const BoardSource& source, const ServerConfig& config) {
    RedisAddress address;
    if (!parseRedisUrl(config.ranksUrl, address)) {
        engine::log("server: cannot read the rank address %s", config.ranksUrl.c_str());
        return nullptr;
    }
    if (config.settings.verifyScores) address.prefix += "verified:";
    auto ranks = RedisRankIndex::open(address, config.threads);
    if (!ranks) return nullptr;
    // The source's store outlives the rank index (the server destroys them in that order).
    RedisRankIndex::ScoreSource everyScore = [source](const RedisRankIndex::ScoreVisitor& offer) {
        return source([&](const LevelScoreRow& row) { offer(row.level, row.uid, row.score, row.stamp); });
    };
    ranks->setRefillSource(everyScore);
    if (!ranks->isFilled()) {
        std::size_t scores = 0;
        const bool filled = ranks->refillFrom([&](const RedisRankIndex::ScoreVisitor& offer) {
            return everyScore([&](int board, int uid, std::int64_t score, std::int64_t stamp) {
                offer(board, uid, score, stamp);
                ++scores;
            });
        });
        if (!filled) {
            engine::log("server: cannot refill the rank boards in Redis");
            return nullptr;
        }
        engine::log("server: rank boards in Redis refilled from %zu scores", scores);
    }
    return ranks;
}

// A worker id unique among the processes of one database: the machine's name and this process.
std::string processWorkerId() {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    return std::string(host) + ":" + std::to_string(getpid()) + ":server";
}

} // namespace

std::unique_ptr<GameServer> GameServer::open(const ServerConfig& config) {
    // The rank store's client writes with plain write(): when Redis goes away under it, the
    // write must fail with EPIPE (a try-later answer), not kill whatever process hosts the
    // server (the program, a test, a benchmark).
    std::signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<GameServer> server(new GameServer());
    server->settings_ = config.settings;
    if (isPostgresUrl(config.databasePath)) {
        server->store_ = PostgresStore::open(config.databasePath, config.threads, config.commitWriters);
    } else {
        auto sqlite = SqliteStore::open(config.databasePath);
        server->sqlite_ = sqlite.get();
        server->store_ = std::move(sqlite);
    }
    if (!server->store_) return nullptr;
    if (server->sqlite_ != nullptr)
        server->proofs_ = std::make_unique<SqliteProofQueue>(server->sqlite_->writer(), server->sqlite_->readers());
    else
        server->proofs_ = std::make_unique<PostgresProofQueue>(static_cast<PostgresStore&>(*server->store_).pool());
    ProofQueue& proofs = *server->proofs_;
    Store& store = *server->store_;
    const bool verified = config.settings.verifyScores;
    // Read before the boards are built: a change committed meanwhile is carried again (harmless).
    std::optional<std::int64_t> lastChange = verified ? proofs.lastChange() : std::optional<std::int64_t>(0);
    if (!lastChange) return nullptr;
    BoardSource source = verified ? BoardSource([&proofs](const auto& visit) { return proofs.forEachVerifiedScore(visit); })
                                  : BoardSource([&store](const auto& visit) { return store.forEachLevelScore(visit); });
    server->ranks_ = config.ranksUrl.empty() ? rebuildInProcess(source, config.databasePath) : openRedis(source, config);
    if (!server->ranks_) return nullptr;
    RankIndex& ranks = *server->ranks_;
    if (verified) server->feeder_ = std::make_unique<BoardFeeder>(proofs, ranks, *lastChange);
    if (config.verifyHere.value_or(verified && server->sqlite_ != nullptr) && config.judgeFactory) {
        VerifyWorkerSettings worker = config.verifyWorker;
        if (worker.workerId.empty()) worker.workerId = processWorkerId();
        worker.maxReplayBytes = config.settings.maxReplayBytes;
        server->verifier_ = std::make_unique<VerifyThread>(proofs, config.judgeFactory, worker);
    }
    if (config.sweepReplays) server->sweeper_ = std::make_unique<ReplaySweeper>(proofs, config.replaySweep);
    server->limits_ = std::make_unique<RateLimits>(server->settings_.rateLimits);
    server->context_.reset(
        new ActionContext{*server->store_, ranks, server->settings_, server->limits_.get(), server->proofs_.get()});
    FrontOptions front = config.front;
    front.handlerThreads = config.threads;
    server->front_ = std::make_unique<HttpFront>(*server->context_, front);
    server->port_ = server->front_->bind(config.address, config.port);
    if (server->port_ < 0) return nullptr;
    GameServer* self = server.get();
    AdminView view;
    view.ready = [self] { return self->store_->reachable() && self->ranks_->reachable(); };
    view.moreFigures = [self](MetricsText& out) { writeServerFigures(out, self->figures()); };
    server->adminPort_ = server->front_->bindAdmin(config.adminAddress, config.adminPort, std::move(view));
    if (server->adminPort_ < 0) return nullptr;
    server->address_ = config.address;
    return server;
}

GameServer::~GameServer() {
    stop();
    // Destroying a std::thread that is still joinable ends the process, so the join must follow
    // stop(). After run() alone there is nothing to join.
    if (thread_.joinable()) thread_.join();
}

ServerFigures GameServer::figures() const {
    ServerFigures figures = gatherFigures(*store_, limits_.get());
    if (sweeper_) figures.replaysDropped = sweeper_->dropped();
    return figures;
}

void GameServer::run() {
    // A stop() made earlier is remembered by the front, so this then returns at once.
    front_->serve();
}

void GameServer::start() {
    // Call once only: assigning over a running thread ends the process.
    thread_ = std::thread([this] { front_->serve(); });
}

void GameServer::stop() {
    // front_ is null when open gave up before making it and the destructor calls this.
    if (front_) front_->stop();
}

} // namespace gameserver
