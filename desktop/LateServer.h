#pragma once
// A game server that answers late: a loopback port that takes every request at once, waits a
// fixed time, then passes it to the real game server and hands its answer back (without a
// real server, or when it does not answer, the answer is 503 Service Unavailable). The wait is
// bounded: the client's read time-out is far longer, and stopping the stand-in ends every wait
// at once. The monkey points the game at it while it wants the server slow; a silent server is
// a different stand-in (MonkeyRun.cpp).

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace desktop {

class LateServer {
public:
    // upstreamUrl: the real server's address as the game uses it ("http://127.0.0.1:PORT/services/"),
    // loopback only; empty or elsewhere: every request answers 503 after the wait.
    LateServer(const std::string& upstreamUrl, std::chrono::milliseconds wait);
    ~LateServer();
    LateServer(const LateServer&) = delete;
    LateServer& operator=(const LateServer&) = delete;

    // The stand-in's address with the upstream's path; empty when no port could be opened.
    const std::string& url() const { return url_; }
    // Requests answered so far (passed on or 503).
    int answered() const;

private:
    void answerLate(const httplib::Request& request, httplib::Response& response);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::chrono::milliseconds wait_;
    int upstreamPort_ = 0;
    std::string url_;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    int answered_ = 0;
};

} // namespace desktop
