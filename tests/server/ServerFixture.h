#pragma once
// A real game server in this process, on a free loopback port, with its database in a
// temporary folder; stopped and removed when the test ends, pass or fail.

#include "GameClient.h"
#include "server/app/GameServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace servertest {

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override { startServer(); }
    void TearDown() override { server_.reset(); }

    // Starts (or starts again, on the same database) the server.
    void startServer();
    // Stops the server and starts a new one on the same database file, as after a restart.
    void restartServer();
    // Stops the server (startServer() starts it again on the same database).
    void stopServer() { server_.reset(); }
    // The database the server runs on: the file, or this test's PostgreSQL address.
    std::string databaseSetting() const { return sharedDatabase_.empty() ? databasePath() : sharedDatabase_; }
    // A test's own settings (limits, a trusted proxy), applied before each start.
    virtual void configure(gameserver::ServerConfig&) {}

    // The access log's lines so far (written out first).
    std::vector<std::string> accessLogLines();

    int port() const { return server_ ? server_->port() : -1; }
    // The settings the next start uses (restartServer() to apply changes).
    gameserver::ServerSettings& settings() { return settings_; }
    gameserver::GameServer& server() { return *server_; }
    std::string databasePath() const { return dir_.file("game.db"); }
    const testsupport::TempDir& dir() const { return dir_; }

    // The rows the statement reads from the server's database (SQLite or PostgreSQL, as the
    // suite runs), every value as text; empty when it cannot be read.
    std::vector<std::vector<std::string>> databaseRows(const std::string& sql);

    // A client on its own device.
    std::unique_ptr<GameClient> client(const std::string& device) {
        return std::make_unique<GameClient>(port(), device);
    }

private:
    testsupport::TempDir dir_{"gameserver-"};
    std::string sharedDatabase_; // on PostgreSQL: this test's database
    std::string sharedRanks_;    // on Redis: this test's key prefix
    gameserver::ServerSettings settings_;
    std::unique_ptr<gameserver::GameServer> server_;
};

// The "status" array of a rank page as (uid, score, sort) triples.
struct RankRow {
    int uid;
    long long score;
    long long sort;
    bool operator==(const RankRow&) const = default;
};
std::vector<RankRow> rankRows(const HttpAnswer& page);

} // namespace servertest
