/*
 * Runs an HTTP server on its own thread that holds each request for a fixed wait, then passes it
 * to a loopback upstream and copies back the answer. Handlers, the destructor and the counter's
 * reader meet on one mutex, which guards the stop flag and the count. The condition variable lets
 * a stop cut the waits short.
 */
#include "LateServer.h"

#include "engine/base/Log.h"

#include <httplib.h>

namespace desktop {

namespace {

constexpr const char* kLoopbackPrefix = "http://127.0.0.1:";
// The upstream's own answer may take this long once the wait is over.
constexpr time_t kUpstreamSeconds = 5;

// The port and path of a loopback address "http://127.0.0.1:PORT/PATH"; port 0 when it is not one.
int loopbackPort(const std::string& url, std::string& path) {
    const std::string prefix = kLoopbackPrefix;
    if (url.compare(0, prefix.size(), prefix) != 0) return 0;
    const size_t slash = url.find('/', prefix.size());
    const std::string digits = url.substr(prefix.size(), slash == std::string::npos ? std::string::npos : slash - prefix.size());
    path = slash == std::string::npos ? "/" : url.substr(slash);
    // At most five digits keeps stoi from overflowing; 70000 gets through here and becomes 0 in
    // the range check below.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int port = std::stoi(digits);
    return port > 0 && port < 65536 ? port : 0;
}

} // namespace

LateServer::LateServer(const std::string& upstreamUrl, std::chrono::milliseconds wait)
    : server_(std::make_unique<httplib::Server>()), wait_(wait) {
    std::string path = "/services/";
    upstreamPort_ = loopbackPort(upstreamUrl, path);
    const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        answerLate(request, response);
    };
    server_->Get(".*", handle);
    server_->Post(".*", handle);
    // Binding comes before the thread starts, so the address is complete when the constructor
    // returns.
    const int port = server_->bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        engine::log("late server: no loopback port");
        return;
    }
    url_ = kLoopbackPrefix + std::to_string(port) + path;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

LateServer::~LateServer() {
    {
        // Setting the flag under the lock means a handler about to wait cannot miss the wake-up.
        // The join comes last because handlers use this object's members.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

int LateServer::answered() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return answered_;
}

void LateServer::answerLate(const httplib::Request& request, httplib::Response& response) {
    response.status = 503;
    {
        // Waiting releases the mutex, so requests wait side by side. The block ends before the
        // upstream call, which would otherwise hold up the other requests and answered().
        std::unique_lock<std::mutex> lock(mutex_);
        // A stop ends the wait: the answer is then 503 at once.
        if (stopped_.wait_for(lock, wait_, [this] { return stopping_; })) {
            ++answered_;
            return;
        }
    }
    if (upstreamPort_ > 0) {
        httplib::Client upstream("127.0.0.1", upstreamPort_);
        upstream.set_connection_timeout(kUpstreamSeconds, 0);
        upstream.set_read_timeout(kUpstreamSeconds, 0);
        // The client's own headers go on (its session among them); the transport's are the
        // upstream connection's own.
        httplib::Headers headers;
        for (const auto& [name, value] : request.headers) {
            if (name != "Host" && name != "Content-Length" && name != "Content-Type" && name != "Connection" &&
                name.rfind("REMOTE_", 0) != 0 && name.rfind("LOCAL_", 0) != 0)
                headers.emplace(name, value);
        }
        const std::string contentType = request.get_header_value("Content-Type");
        const httplib::Result result = request.method == "POST"
                                           ? upstream.Post(request.path, headers, request.body, contentType)
                                           : upstream.Get(request.path, headers);
        // An upstream error such as 404 is still a result and is passed on; only a failed exchange
        // leaves the 503 set at the top.
        if (result) {
            std::string answerType = result->get_header_value("Content-Type");
            if (answerType.empty()) answerType = "application/octet-stream";
            response.status = result->status;
            response.set_content(result->body, answerType);
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    ++answered_;
}

} // namespace desktop
