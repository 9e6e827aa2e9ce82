#include "LoopbackServers.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettest {

LoopbackHttpServer::LoopbackHttpServer() = default;

void LoopbackHttpServer::start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A test may send a request as soon as start() returns, so it waits here until the accept loop
    // runs.
    while (!server_.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() {
    server_.stop();
    // The thread is not joinable when start() was not called.
    if (thread_.joinable()) thread_.join();
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

namespace {

int listenOnLoopback(int& port) {
    const int socketId = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    ::bind(socketId, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(socketId, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return socketId;
}

} // namespace

CutConnectionServer::CutConnectionServer() {
    listener_ = listenOnLoopback(port_);
    ::listen(listener_, 8);
    thread_ = std::thread([this] {
        while (!stopping_.load()) {
            pollfd waiting{listener_, POLLIN, 0};
            // The 50 ms limit bounds how long the destructor waits for the loop to notice
            // stopping_.
            if (::poll(&waiting, 1, 50) <= 0) continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            char request[4096];
            (void)::recv(client, request, sizeof request, 0);
            // The header promises 100 bytes but 5 follow, so the client sees the body break off.
            const char half[] = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"err";
            (void)::send(client, half, sizeof half - 1, MSG_NOSIGNAL);
            ::close(client);
        }
    });
}

CutConnectionServer::~CutConnectionServer() {
    stopping_.store(true);
    // Joined before the listener closes, so the loop cannot poll a closed descriptor.
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
}

std::string CutConnectionServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int unusedPort() {
    int port = 0;
    const int socketId = listenOnLoopback(port);
    ::close(socketId);
    return port;
}

bool pumpMainThread(const std::function<bool()>& done, double limitSeconds) {
    const auto limit = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(static_cast<int>(limitSeconds * 1000));
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        // One frame's work: what other threads handed over, then the autoreleased objects.
        engine::MainThreadQueue::getInstance().drain();
        engine::AutoreleasePool::getInstance().clear();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace nettest

// The thread sanitizer sees the stand-in servers' library (Debian's cpp-httplib, built
// without the sanitizer) race between its own worker threads; that is no code of ours and
// none of the client's, so its reports are suppressed. Only used by sanitizer builds.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libcpp-httplib.so\n";
}
