#pragma once
// A real PostgreSQL and a real Redis for the server's tests, each in a temporary folder on a
// free loopback port, started by the test process itself and stopped (with everything they
// wrote removed) when it ends, pass or fail. Under root the database server runs as the
// "postgres" system user, as PostgreSQL requires.
//
// One pair serves a whole test process; each test takes a fresh database and a fresh key
// prefix, so tests never see each other's players.

#include "support/TempDir.h"

#include <memory>
#include <string>
#include <vector>
#include <pwd.h>
#include <sys/types.h>

namespace servertest {

class BackendServices {
public:
    // The process's pair, started on first use; null (with the reason in lastError()) when
    // either would not start.
    static BackendServices* shared();
    static const std::string& lastError();
    ~BackendServices();

    // A new empty database: "postgresql://stackfall@127.0.0.1:PORT/NAME".
    std::string freshDatabase();
    // A new key prefix on the shared Redis: "redis://127.0.0.1:PORT/tN:".
    std::string freshRanks();
    // Redis restarted empty (its data gone), on the same port.
    bool restartRedisEmpty();
    // nginx with the configuration of deploy/nginx on a free loopback port in front of those
    // server ports, connecting to them from proxyAddress (a loopback address, so a server can
    // tell the proxy from its own clients); its port, or -1. One at a time: a new start stops
    // the one before. One worker process unless told more (a benchmark's load).
    int startNginx(const std::vector<int>& upstreamPorts, const std::string& proxyAddress, int workers = 1);
    void stopNginx();
    // PostgreSQL stopped (every connection cut) and started again on the same port and data.
    bool restartPostgres();
    // The two halves of a restart, for a test that needs the database away for a while.
    void stopPostgres();
    bool startPostgresAgain();
    // Redis stopped with its data saved, and started again on the same port with that data.
    bool stopRedisKeepingData();
    bool startRedisAgain();
    int postgresPort() const { return postgresPort_; }
    int redisPort() const { return redisPort_; }

private:
    BackendServices() = default;
    bool startPostgres(std::string& error);
    bool runPostgres(std::string& error);
    bool startRedis(std::string& error);
    void stopRedis();

    std::unique_ptr<testsupport::TempDir> dir_;
    pid_t postgres_ = -1;
    std::vector<std::string> postgresArgs_;
    const ::passwd* postgresUser_ = nullptr;
    std::string postgresLog_;
    pid_t redis_ = -1;
    pid_t nginx_ = -1;
    int postgresPort_ = 0;
    int redisPort_ = 0;
    int databases_ = 0;
    int prefixes_ = 0;
};

// True when this test process runs the server's suite on PostgreSQL and Redis
// (GAME_SERVER_TEST_BACKEND=postgres).
bool testingSharedBackends();

} // namespace servertest
