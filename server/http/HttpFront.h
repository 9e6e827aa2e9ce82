#pragma once
// The server's HTTP side: an event-driven front (Boost.Beast on Asio) that takes the game's
// requests on one listener and the operator's (/healthz, /readyz, /metrics) on another. A few
// I/O threads carry every connection, each connection costing a buffer and a timer while it
// waits; finished requests are answered on a bounded pool of handler threads, where the
// database work happens. The limits of FrontLimits keep one client from taking the others'
// service. Stopping drains: no new connections, waiting and slow ones closed at once, the
// requests being answered finished (up to the drain deadline).

#include "server/actions/Action.h"
#include "server/http/FrontLimits.h"

#include <functional>
#include <memory>
#include <string>

namespace gameserver {

class FrontMetrics;
class MetricsText;

struct FrontOptions {
    FrontLimits limits;
    int handlerThreads = 16; // requests answered at once (database work)
    int ioThreads = 2;       // threads that read and write every connection
    // The access log's file; empty: standard error. accessLog false: none.
    std::string accessLogPath;
    bool accessLog = true;
};

// What the operator's listener reports beyond the front's own figures.
struct AdminView {
    std::function<bool()> ready;                   // the database and the rank boards answer
    std::function<void(MetricsText&)> moreFigures; // the store's figures
};

class HttpFront {
public:
    HttpFront(ActionContext& context, const FrontOptions& options);
    ~HttpFront(); // stops and drains first
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds the game's listening socket; port 0 takes a free one. Returns the port, or -1 (and
    // a log line) when binding failed. Connections wait in the socket's queue until serve().
    int bind(const std::string& address, int port);
    // Binds the operator's listener, the same way.
    int bindAdmin(const std::string& address, int port, AdminView view);

    // Serves until stop() and the drain after it; returns false when it could not start.
    bool serve();
    // Starts the drain from any thread (a signal-waiting one too), also just before serve().
    void stop();

    FrontMetrics& metrics();
    // Writes out the access log's buffered lines.
    void flushAccessLog();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace gameserver
