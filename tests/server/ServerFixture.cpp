#include "ServerFixture.h"

#include "BackendServices.h"

#include "server/store/SqliteConnection.h"

#include <libpq-fe.h>

#include <fstream>
#include <ostream>

namespace servertest {

void ServerFixture::startServer() {
    gameserver::ServerConfig config;
    config.databasePath = databasePath();
    if (testingSharedBackends()) {
        // The same suite on PostgreSQL and Redis: this test's own database and key prefix,
        // kept across restartServer() as a file would be.
        BackendServices* services = BackendServices::shared();
        ASSERT_NE(services, nullptr) << BackendServices::lastError();
        if (sharedDatabase_.empty()) {
            sharedDatabase_ = services->freshDatabase();
            sharedRanks_ = services->freshRanks();
        }
        config.databasePath = sharedDatabase_;
        config.ranksUrl = sharedRanks_;
    }
    config.port = 0;
    config.threads = 4;
    config.settings = settings_;
    config.front.accessLogPath = dir_.file("access.log");
    configure(config);
    server_ = gameserver::GameServer::open(config);
    ASSERT_TRUE(server_) << "the server did not start";
    server_->start();
}

std::vector<std::vector<std::string>> ServerFixture::databaseRows(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    if (!sharedDatabase_.empty()) {
        PGconn* db = PQconnectdb(sharedDatabase_.c_str());
        PGresult* result = PQexec(db, sql.c_str());
        // A failed connection or statement gives a status other than PGRES_TUPLES_OK and so no
        // rows. A NULL column reads as empty text.
        if (PQresultStatus(result) == PGRES_TUPLES_OK) {
            for (int r = 0; r < PQntuples(result); ++r) {
                rows.emplace_back();
                for (int c = 0; c < PQnfields(result); ++c) rows.back().push_back(PQgetvalue(result, r, c));
            }
        }
        PQclear(result);
        PQfinish(db);
        return rows;
    }
    auto db = gameserver::SqliteConnection::open(databasePath(), false);
    if (!db) return rows;
    auto query = db->query(sql.c_str());
    if (!query) return rows;
    const int columns = query->columnCount();
    while (query->step()) {
        rows.emplace_back();
        for (int c = 0; c < columns; ++c) rows.back().push_back(query->text(c));
    }
    return rows;
}

std::vector<std::string> ServerFixture::accessLogLines() {
    if (server_) server_->front().flushAccessLog();
    std::vector<std::string> lines;
    std::ifstream log(dir_.file("access.log"));
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
}

void ServerFixture::restartServer() {
    // The old server must be gone before the new one opens the same database.
    server_.reset();
    startServer();
}

// Gives no rows when "status" is missing or not an array. Each entry must hold all three members
// as integers.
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
