#pragma once
// Servers on a free loopback port for the network tests, each stopped when it goes:
// - LoopbackHttpServer: a cpp-httplib server whose handlers the test sets;
// - CutConnectionServer: accepts, reads the request, answers half a header and hangs up.
// And pumpMainThread, which runs the main-thread queue until a condition holds (or a generous
// limit passes, so a broken client fails the test instead of hanging it).

#include <httplib.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace nettest {

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Set the handlers before start().
    httplib::Server& server() { return server_; }
    void start();
    int port() const { return port_; }
    // "http://127.0.0.1:PORT" followed by the path.
    std::string url(const std::string& path) const;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

class CutConnectionServer {
public:
    CutConnectionServer();
    ~CutConnectionServer();
    CutConnectionServer(const CutConnectionServer&) = delete;
    CutConnectionServer& operator=(const CutConnectionServer&) = delete;
    std::string url(const std::string& path) const;

private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A loopback port nobody listens on (bound, then closed).
int unusedPort();

// Runs frames' worth of main-thread work (the main-thread queue, then the autorelease pool)
// until done() is true; false when it never became true.
bool pumpMainThread(const std::function<bool()>& done, double limitSeconds = 20.0);

} // namespace nettest
