#include "server/app/GameServer.h"

#include "engine/base/Log.h"
#include "server/app/StoreMetrics.h"
#include "server/http/HttpFront.h"
#include "server/rank/OrderStatisticsRankIndex.h"
#include "server/rank/RedisRankIndex.h"
#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"

#include <csignal>

namespace gameserver {

namespace {

// The in-process boards, rebuilt from every best score of the store.
std::unique_ptr<RankIndex> rebuildInProcess(Store& store, const std::string& databasePath) {
    auto ranks = std::make_unique<OrderStatisticsRankIndex>();
    std::size_t scores = 0;
    const bool read = store.forEachLevelScore([&](const LevelScoreRow& row) {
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

// The shared boards in Redis, refilled from the store when Redis holds no complete copy (a
// new or emptied Redis).
std::unique_ptr<RankIndex> openRedis(Store& store, const ServerConfig& config) {
    RedisAddress address;
    if (!parseRedisUrl(config.ranksUrl, address)) {
        engine::log("server: cannot read the rank address %s", config.ranksUrl.c_str());
        return nullptr;
    }
    auto ranks = RedisRankIndex::open(address, config.threads);
    if (!ranks) return nullptr;
    // The store outlives the rank index (the server destroys them in that order).
    RedisRankIndex::ScoreSource everyScore = [&store](const RedisRankIndex::ScoreVisitor& offer) {
        return store.forEachLevelScore(
            [&](const LevelScoreRow& row) { offer(row.level, row.uid, row.score, row.stamp); });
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
    server->ranks_ = config.ranksUrl.empty() ? rebuildInProcess(*server->store_, config.databasePath)
                                             : openRedis(*server->store_, config);
    if (!server->ranks_) return nullptr;
    RankIndex& ranks = *server->ranks_;
    server->limits_ = std::make_unique<RateLimits>(server->settings_.rateLimits);
    server->context_.reset(new ActionContext{*server->store_, ranks, server->settings_, server->limits_.get()});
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
    if (thread_.joinable()) thread_.join();
}

ServerFigures GameServer::figures() const { return gatherFigures(*store_, limits_.get()); }

void GameServer::run() {
    front_->serve();
}

void GameServer::start() {
    thread_ = std::thread([this] { front_->serve(); });
}

void GameServer::stop() {
    if (front_) front_->stop();
}

} // namespace gameserver
