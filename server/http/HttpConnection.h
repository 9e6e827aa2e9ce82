#pragma once
// One client connection of the front: reads requests with Boost.Beast, hands each finished
// request to the handler pool, writes the answer back, and keeps the connection for the next
// request. A connection waiting or sending holds a buffer and a timer, never a thread. Every
// step runs on the connection's own strand, so its state needs no lock.
//
// Its limits: the next request's first byte within the idle time, the whole header within the
// header deadline from that byte, the body within the body deadline; the header and body
// sizes. A request over a size limit gets its error answer (431 or 413) and the connection is
// closed; a deadline missed closes it without an answer.

#include "server/http/FrontLimits.h"
#include "server/http/GameRoutes.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace gameserver {

class AccessLog;
class ConnectionAdmission;
class ConnectionRegistry;
class FrontMetrics;

// What every connection of one front shares; it outlives them all.
struct ConnectionServices {
    const FrontLimits& limits;
    FrontMetrics& metrics;
    ConnectionAdmission& admission;
    ConnectionRegistry& registry;
    boost::asio::thread_pool& handlers;
    AccessLog* accessLog; // null: no access log
    // Set once the front drains; a connection taken from the listening queue after that gets a
    // short while for its one request (the client sent it before the listener closed).
    const std::atomic<bool>& draining;
};

// Answers one finished request; runs on the handler pool.
using RequestRouter = std::function<FrontAnswer(const FrontRequest&)>;

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    // counted: a game connection, admitted (and to be released) under the connection limits;
    // an admin connection is not.
    HttpConnection(boost::asio::ip::tcp::socket socket, ConnectionServices& services, const RequestRouter& router,
                   std::string peer, bool counted, bool exemptFromAddressLimit);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    void start();
    // From any thread: closes the connection now when it waits or is still sending; lets a
    // request being answered finish and closes after its answer. A connection that has carried
    // no request yet gets a moment for the one its client may be sending this instant (the game
    // opens a connection for each request).
    void drain();
    // From any thread: closes the connection now.
    void close();

private:
    enum class Stage { Idle,
                       Header,
                       Body,
                       Answering,
                       Writing,
                       Lingering,
                       Closed };
    using Clock = std::chrono::steady_clock;

    void waitForRequest();
    void readHeader();
    void onHeader(boost::beast::error_code error);
    void readBody();
    void onBody(boost::beast::error_code error);
    void writeAnswer(FrontAnswer answer, bool keepAlive);
    void onWritten(boost::beast::error_code error, bool keepAlive);
    void refuseRequest(int status, ErrorCode code);
    void linger();
    void dropIncoming();
    void closeNow();
    void logRequest();

    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    boost::asio::steady_timer drainWait_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    boost::beast::http::response<boost::beast::http::string_body> response_;
    ConnectionServices& services_;
    const RequestRouter& router_;
    const std::string peer_;
    const bool counted_;
    const bool exempt_;
    Stage stage_ = Stage::Idle;
    bool draining_ = false;
    bool admittedWhileDraining_ = false;
    bool answeredOne_ = false;
    Clock::time_point requestStarted_;
    FrontAnswer answered_; // the facts of the answer being written, for the log and the figures
    std::string method_;
    std::string client_;
};

} // namespace gameserver
