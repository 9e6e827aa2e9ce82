#include "server/app/GameServer.h"

#include "engine/base/Log.h"
#include "server/http/HttpFront.h"
#include "server/rank/OrderStatisticsRankIndex.h"
#include "server/store/SqliteStore.h"

namespace gameserver {

std::unique_ptr<GameServer> GameServer::open(const ServerConfig& config) {
    std::unique_ptr<GameServer> server(new GameServer());
    server->settings_ = config.settings;
    server->store_ = SqliteStore::open(config.databasePath);
    if (!server->store_) return nullptr;
    server->ranks_ = std::make_unique<OrderStatisticsRankIndex>();
    RankIndex& ranks = *server->ranks_;
    std::size_t scores = 0;
    bool read = server->store_->forEachLevelScore([&](const LevelScoreRow& row) {
        ranks.offer(row.level, row.uid, row.score, row.stamp);
        ++scores;
    });
    if (!read) {
        engine::log("server: cannot read the scores of %s", config.databasePath.c_str());
        return nullptr;
    }
    engine::log("server: rank index rebuilt from %zu scores", scores);
    server->context_.reset(new ActionContext{*server->store_, ranks, server->settings_});
    server->front_ = std::make_unique<HttpFront>(*server->context_, config.threads);
    server->port_ = server->front_->bind(config.address, config.port);
    if (server->port_ < 0) return nullptr;
    server->address_ = config.address;
    return server;
}

GameServer::~GameServer() {
    stop();
    if (thread_.joinable()) thread_.join();
}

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
