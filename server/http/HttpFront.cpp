#include "server/http/HttpFront.h"

#include "engine/base/Log.h"
#include "server/http/AccessLog.h"
#include "server/http/AdminRoutes.h"
#include "server/http/ConnectionAdmission.h"
#include "server/http/ConnectionRegistry.h"
#include "server/http/FrontMetrics.h"
#include "server/http/HttpConnection.h"
#include "server/protocol/JsonAnswer.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace gameserver {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// A connection over a limit is told so in one write and closed, without reading anything.
std::string refusalAnswer() {
    // Too many connections from one address or in all: the client tries later, as for a rate limit.
    const std::string body = JsonAnswer::error(ErrorCode::Busy);
    return "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Accepting again right after the system ran out of descriptors would spin; wait this long.
constexpr auto kAcceptRetry = std::chrono::milliseconds(50);

} // namespace

struct Listener {
    explicit Listener(asio::io_context& io) : strand(asio::make_strand(io)), acceptor(strand), retry(strand) {}
    asio::strand<asio::io_context::executor_type> strand;
    tcp::acceptor acceptor;
    asio::steady_timer retry;
    RequestRouter router;
    bool admin = false;
    std::string host; // "address:port", for picture links when a request names no usable Host
};

struct HttpFront::State {
    State(ActionContext& context, const FrontOptions& options)
        : context(context), options(options),
          admission(options.limits.connections, options.limits.connectionsPerAddress),
          handlers(static_cast<std::size_t>(std::max(options.handlerThreads, 1))),
          services{this->options.limits, metrics, admission, registry, handlers, nullptr, draining} {
        if (options.accessLog) {
            accessLog = AccessLog::open(options.accessLogPath);
            services.accessLog = accessLog.get();
        }
    }

    void accept(Listener& listener);
    void admit(Listener& listener, tcp::socket socket);
    void closeListeners();

    ActionContext& context;
    const FrontOptions options;
    FrontMetrics metrics;
    ConnectionAdmission admission;
    ConnectionRegistry registry;
    std::unique_ptr<AccessLog> accessLog;
    asio::thread_pool handlers;
    ConnectionServices services;
    AdminView adminView;
    std::atomic<bool> draining{false};
    const std::string refusal = refusalAnswer();

    std::mutex mutex;
    std::condition_variable stopRequested;
    bool stopping = false;
    bool serving = false;

    // Declared last, so that the connections its pending work still holds go first.
    asio::io_context io;
    std::vector<std::unique_ptr<Listener>> listeners;
};

void HttpFront::State::accept(Listener& listener) {
    listener.acceptor.async_accept(asio::make_strand(io), [this, &listener](boost::system::error_code error,
                                                                            tcp::socket socket) {
        if (error == asio::error::operation_aborted) return;
        if (!error) {
            // A connection the system handed over just before the drain closed the listener
            // still carries its client's request: it is served as one taken from the queue.
            admit(listener, std::move(socket));
            if (listener.acceptor.is_open()) accept(listener);
            return;
        }
        if (!listener.acceptor.is_open()) return;
        // Out of descriptors (or another passing failure): try again shortly.
        listener.retry.expires_after(kAcceptRetry);
        listener.retry.async_wait([this, &listener](boost::system::error_code waited) {
            if (!waited && listener.acceptor.is_open()) accept(listener);
        });
    });
}

void HttpFront::State::admit(Listener& listener, tcp::socket socket) {
    boost::system::error_code error;
    const tcp::endpoint peer = socket.remote_endpoint(error);
    if (error) return;
    std::string address = peer.address().to_string();
    socket.set_option(tcp::no_delay(true), error);
    const RequestRouter& router = listener.router;
    if (listener.admin) {
        auto connection = std::make_shared<HttpConnection>(std::move(socket), services, router, std::move(address),
                                                           false, true);
        registry.add(connection);
        connection->start();
        return;
    }
    const bool exempt = !options.limits.trustedProxy.empty() && address == options.limits.trustedProxy;
    const Admission admission = this->admission.admit(address, exempt);
    if (admission != Admission::Admitted) {
        metrics.countRefusal(admission == Admission::TooManyInAll ? Refusal::ConnectionsInAll
                                                                  : Refusal::ConnectionsPerAddress);
        socket.non_blocking(true, error);
        socket.write_some(asio::buffer(refusal), error);
        socket.shutdown(tcp::socket::shutdown_both, error);
        socket.close(error);
        return;
    }
    auto connection =
        std::make_shared<HttpConnection>(std::move(socket), services, router, std::move(address), true, exempt);
    registry.add(connection);
    connection->start();
}

void HttpFront::State::closeListeners() {
    // Connections the system has already taken into the listening queue carry requests their
    // clients have sent: take them in (closing the listener would reset them), then close.
    std::vector<std::future<void>> closed;
    for (auto& listener : listeners) {
        auto done = std::make_shared<std::promise<void>>();
        closed.push_back(done->get_future());
        asio::post(listener->strand, [this, &listener = *listener, done] {
            boost::system::error_code error;
            listener.retry.cancel();
            listener.acceptor.non_blocking(true, error);
            while (!error) {
                tcp::socket socket(asio::make_strand(io));
                listener.acceptor.accept(socket, error);
                if (!error) admit(listener, std::move(socket));
            }
            listener.acceptor.close(error);
            done->set_value();
        });
    }
    for (auto& each : closed) each.wait();
}

HttpFront::HttpFront(ActionContext& context, const FrontOptions& options)
    : state_(std::make_unique<State>(context, options)) {}

HttpFront::~HttpFront() {
    stop();
    // serve() may never have run: the handler pool still has to end before the state goes.
    state_->handlers.join();
}

namespace {

int bindListener(Listener& listener, const std::string& address, int port) {
    boost::system::error_code error;
    const tcp::endpoint endpoint(asio::ip::make_address(address, error), static_cast<unsigned short>(port));
    if (!error) listener.acceptor.open(endpoint.protocol(), error);
    if (!error) listener.acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) listener.acceptor.bind(endpoint, error);
    // The game opens a connection per request: take the system's whole queue of pending ones.
    if (!error) listener.acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        engine::log("server: cannot listen on %s:%d (%s)", address.c_str(), port, error.message().c_str());
        return -1;
    }
    const int bound = listener.acceptor.local_endpoint(error).port();
    listener.host = address + ":" + std::to_string(bound);
    return bound;
}

} // namespace

int HttpFront::bind(const std::string& address, int port) {
    auto listener = std::make_unique<Listener>(state_->io);
    const int bound = bindListener(*listener, address, port);
    if (bound < 0) return -1;
    State& state = *state_;
    listener->router = [&state, host = listener->host](const FrontRequest& request) {
        return answerGameRequest(request, state.context, host);
    };
    state_->listeners.push_back(std::move(listener));
    return bound;
}

int HttpFront::bindAdmin(const std::string& address, int port, AdminView view) {
    auto listener = std::make_unique<Listener>(state_->io);
    const int bound = bindListener(*listener, address, port);
    if (bound < 0) return -1;
    state_->adminView = std::move(view);
    State& state = *state_;
    listener->admin = true;
    listener->router = [&state](const FrontRequest& request) {
        return answerAdminRequest(request, state.adminView, state.metrics);
    };
    state_->listeners.push_back(std::move(listener));
    return bound;
}

bool HttpFront::serve() {
    State& state = *state_;
    {
        std::lock_guard lock(state.mutex);
        if (state.listeners.empty() || state.serving) return false;
        state.serving = true;
        if (state.stopping) return true;
    }
    auto work = asio::make_work_guard(state.io);
    for (auto& listener : state.listeners) state.accept(*listener);
    std::vector<std::thread> ioThreads;
    for (int i = 0; i < std::max(state.options.ioThreads, 1); ++i) ioThreads.emplace_back([&state] { state.io.run(); });

    {
        std::unique_lock lock(state.mutex);
        state.stopRequested.wait(lock, [&state] { return state.stopping; });
    }
    // The drain: no new connections; those waiting or still sending closed at once; those
    // being answered given until the deadline to finish and send their answer.
    state.draining = true;
    state.closeListeners();
    state.registry.drainAll();
    const auto deadline = std::chrono::steady_clock::now() + state.options.limits.drainDeadline;
    if (!state.registry.waitUntilEmpty(deadline)) {
        engine::log("server: %zu connections still open at the drain deadline; closing them",
                    state.registry.size());
        state.registry.closeAll();
    }
    state.handlers.join();
    state.registry.closeAll();
    state.registry.waitUntilEmpty(std::chrono::steady_clock::now() + std::chrono::seconds(2));
    work.reset();
    state.io.stop();
    for (std::thread& thread : ioThreads) thread.join();
    if (state.accessLog) state.accessLog->flush();
    return true;
}

void HttpFront::stop() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->stopRequested.notify_all();
}

FrontMetrics& HttpFront::metrics() {
    return state_->metrics;
}

void HttpFront::flushAccessLog() {
    if (state_->accessLog) state_->accessLog->flush();
}

} // namespace gameserver
