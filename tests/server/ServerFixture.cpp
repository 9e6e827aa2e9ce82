#include "ServerFixture.h"

#include <ostream>

namespace servertest {

void ServerFixture::startServer() {
    gameserver::ServerConfig config;
    config.databasePath = databasePath();
    config.port = 0;
    config.threads = 4;
    server_ = gameserver::GameServer::open(config);
    ASSERT_TRUE(server_) << "the server did not start";
    server_->start();
}

void ServerFixture::restartServer() {
    server_.reset();
    startServer();
}

std::vector<RankRow> rankRows(const HttpAnswer& page) {
    std::vector<RankRow> rows;
    const rapidjson::Value* status = page.statusMember();
    if (!status || !status->IsArray()) return rows;
    for (const auto& entry : status->GetArray())
        rows.push_back(
            {entry["uuid"].GetInt(), entry["score"].GetInt64(), entry["sort"].GetInt64()});
    return rows;
}

} // namespace servertest
