#pragma once
// The real game server for a test: started as a child process on a free loopback port with a
// fresh database in a temporary folder, and stopped (SIGTERM, then SIGKILL if it lingers) when
// the object goes, whether the test passed or failed.

#include "support/TempDir.h"

#include <string>
#include <sys/types.h>
#include <vector>

class ServerProcess {
public:
    // Starts the executable for the product code (and the further options given) and waits
    // for its "listening on ADDRESS:PORT" line.
    ServerProcess(const std::string& executable, const std::string& productCode,
                  const std::vector<std::string>& options = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:PORT/services/".
    std::string baseUrl() const;

private:
    testsupport::TempDir dir_{"gameserver-"};
    pid_t pid_ = -1;
    int port_ = 0;
};
