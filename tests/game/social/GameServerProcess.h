#pragma once
// The real game server, started for one test on a free loopback port in a temporary folder,
// and stopped (SIGTERM, then SIGKILL if it lingers) when the object dies, pass or fail.

#include <string>
#include <sys/types.h>

namespace socialtest {

class GameServerProcess {
public:
    // Starts `binary --port 0 --db <folder>/rank.db` and waits for its "listening on" line.
    // ok() is false (with the reason in error()) when it does not come up in a few seconds.
    GameServerProcess(const std::string& binary, const std::string& folder);
    ~GameServerProcess();
    GameServerProcess(const GameServerProcess&) = delete;
    GameServerProcess& operator=(const GameServerProcess&) = delete;

    bool ok() const { return port_ > 0; }
    const std::string& error() const { return error_; }
    int port() const { return port_; }
    // "http://127.0.0.1:PORT/services/", the base URL the game's client takes.
    std::string baseUrl() const;
    // Stops the server now (a later destruction does nothing more).
    void stop();

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string error_;
};

} // namespace socialtest
