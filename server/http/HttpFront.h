#pragma once
// The server's HTTP side: takes the game's POSTs under ".../services/<action>" and the
// picture downloads, decodes them into ActionCalls, lets the action handlers answer, and
// writes the JSON back with the session cookie. Bodies are bounded; a request it cannot
// decode gets an error answer, never a crash.

#include "server/actions/Action.h"

#include <atomic>
#include <memory>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace gameserver {

class HttpFront {
public:
    // threads: connections served at once.
    HttpFront(ActionContext& context, int threads);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds the listening socket; port 0 takes a free one. Returns the port, or -1 (and a log
    // line) when binding failed. Connections wait in the socket's queue until serve().
    int bind(const std::string& address, int port);

    // Serves until stop(); returns false when it could not start.
    bool serve();

    // Ends serve() from any thread, also when called just before it started.
    void stop();

private:
    void answerAction(const httplib::Request& request, httplib::Response& response);
    void answerDownload(const httplib::Request& request, httplib::Response& response);
    std::string siteAddress(const httplib::Request& request) const;

    ActionContext& context_;
    std::unique_ptr<httplib::Server> server_;
    std::string boundAddress_;
    int boundPort_ = -1;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> serving_{false};
    std::atomic<bool> finished_{false};
};

} // namespace gameserver
