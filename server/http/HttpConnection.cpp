#include "server/http/HttpConnection.h"

#include "server/http/AccessLog.h"
#include "server/http/ClientAddress.h"
#include "server/http/ConnectionAdmission.h"
#include "server/http/ConnectionRegistry.h"
#include "server/http/FrontMetrics.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include <limits>

namespace gameserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
// How long a connection closed after an error answer keeps reading (and dropping) what the
// client still sends, so that the answer reaches it before the close resets the connection.
constexpr auto kLingerTime = std::chrono::milliseconds(1000);
constexpr std::size_t kFirstRead = 1024;
// How long a connection taken from the listening queue during the drain waits for its request.
// A client sends its request right after connecting, but a loaded phone or host can take a
// good part of a second to be scheduled; an idle attacker is still closed well within the
// drain deadline.
constexpr auto kDrainFirstRequestWait = std::chrono::milliseconds(1000);

template <typename Field>
std::string fieldText(const http::request<http::string_body>& request, Field field) {
    auto found = request.find(field);
    return found == request.end() ? std::string() : std::string(found->value());
}

} // namespace

HttpConnection::HttpConnection(asio::ip::tcp::socket socket, ConnectionServices& services,
                               const RequestRouter& router, std::string peer, bool counted,
                               bool exemptFromAddressLimit)
    : stream_(std::move(socket)), drainWait_(stream_.get_executor()), services_(services), router_(router), peer_(std::move(peer)),
      counted_(counted), exempt_(exemptFromAddressLimit), admittedWhileDraining_(services.draining.load()) {
    if (counted_) services_.metrics.connectionOpened();
}

HttpConnection::~HttpConnection() {
    if (counted_) {
        services_.metrics.connectionClosed();
        services_.admission.release(peer_, exempt_);
    }
    services_.registry.remove(this);
}

void HttpConnection::start() {
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->waitForRequest(); });
}

void HttpConnection::drain() {
    asio::post(stream_.get_executor(), [self = shared_from_this()] {
        self->draining_ = true;
        // A request already received but not yet read is in flight: closing now would reset
        // the connection under it.
        boost::system::error_code error;
        const bool requestWaiting = self->stream_.socket().available(error) > 0;
        if (self->stage_ == Stage::Answering || self->stage_ == Stage::Writing || requestWaiting) return;
        if (self->stage_ != Stage::Idle || self->answeredOne_) return self->closeNow();
        self->drainWait_.expires_after(kDrainFirstRequestWait);
        self->drainWait_.async_wait([self](beast::error_code waited) {
            if (!waited && self->stage_ == Stage::Idle) self->closeNow();
        });
    });
}

void HttpConnection::close() {
    asio::post(stream_.get_executor(), [self = shared_from_this()] { self->closeNow(); });
}

void HttpConnection::closeNow() {
    if (stage_ == Stage::Closed) return;
    stage_ = Stage::Closed;
    drainWait_.cancel();
    beast::error_code ignored;
    stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    stream_.socket().close(ignored);
}

void HttpConnection::waitForRequest() {
    const bool draining = draining_ || services_.draining.load();
    if (draining && (answeredOne_ || !admittedWhileDraining_)) return closeNow();
    stage_ = Stage::Idle;
    if (buffer_.size() > 0) {
        requestStarted_ = Clock::now();
        return readHeader();
    }
    if (draining)
        stream_.expires_after(kDrainFirstRequestWait);
    else
        stream_.expires_after(services_.limits.idleTimeout);
    stream_.async_read_some(buffer_.prepare(kFirstRead), [self = shared_from_this()](beast::error_code error,
                                                                                     std::size_t bytes) {
        if (self->stage_ != Stage::Idle) return;
        if (error || bytes == 0) return self->closeNow(); // idle too long, or the client left
        self->buffer_.commit(bytes);
        self->requestStarted_ = Clock::now();
        self->readHeader();
    });
}

void HttpConnection::readHeader() {
    stage_ = Stage::Header;
    method_ = "-";
    client_ = peer_;
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(services_.limits.headerBytes));
    parser_->body_limit(std::numeric_limits<std::uint64_t>::max()); // set per target below
    // While the server drains, a client taken in from the listening queue has sent its whole
    // header at once or is an attacker trickling it: the drain does not wait for a trickler.
    const bool draining = draining_ || services_.draining.load();
    const auto headerDeadline = draining ? std::min<Clock::duration>(services_.limits.headerDeadline, kDrainFirstRequestWait)
                                         : Clock::duration(services_.limits.headerDeadline);
    stream_.expires_at(requestStarted_ + headerDeadline);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                                if (self->stage_ == Stage::Header) self->onHeader(error);
                            });
}

// An aborted read is the stream's own deadline closing it: a close of ours changes the stage
// first, and a read of a stage that has passed is ignored.
static bool missedDeadline(beast::error_code error) {
    return error == beast::error::timeout || error == asio::error::operation_aborted;
}

void HttpConnection::onHeader(beast::error_code error) {
    if (missedDeadline(error)) {
        services_.metrics.countRefusal(Refusal::HeaderDeadline);
        return closeNow();
    }
    if (error == http::error::header_limit) {
        services_.metrics.countRefusal(Refusal::HeaderSize);
        return refuseRequest(431, ErrorCode::TooLarge);
    }
    if (error == http::error::end_of_stream || error == asio::error::eof ||
        error == asio::error::connection_reset)
        return closeNow();
    if (error) return refuseRequest(400, ErrorCode::BadRequest);

    const auto& header = parser_->get();
    method_ = std::string(header.method_string().substr(0, 8));
    client_ = clientAddress(peer_, fieldText(header, "X-Forwarded-For"), services_.limits.trustedProxy);
    const std::uint64_t limit = bodyLimitFor(std::string(header.target()), services_.limits.uploadBodyBytes);
    // A body declared over the limit is refused before it is read.
    if (parser_->content_length() && *parser_->content_length() > limit) {
        services_.metrics.countRefusal(Refusal::BodySize);
        return refuseRequest(413, ErrorCode::TooLarge);
    }
    parser_->body_limit(limit);
    stage_ = Stage::Body;
    stream_.expires_after(services_.limits.bodyDeadline);
    const bool expectsContinue = beast::iequals(fieldText(header, http::field::expect), "100-continue");
    if (expectsContinue && !parser_->is_done()) {
        asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                          [self = shared_from_this()](beast::error_code written, std::size_t) {
                              if (self->stage_ != Stage::Body) return;
                              if (written) return self->closeNow();
                              self->readBody();
                          });
        return;
    }
    readBody();
}

void HttpConnection::readBody() {
    http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code error, std::size_t) {
        if (self->stage_ == Stage::Body) self->onBody(error);
    });
}

void HttpConnection::onBody(beast::error_code error) {
    if (missedDeadline(error)) {
        services_.metrics.countRefusal(Refusal::BodyDeadline);
        return closeNow();
    }
    if (error == http::error::body_limit) {
        services_.metrics.countRefusal(Refusal::BodySize);
        return refuseRequest(413, ErrorCode::TooLarge);
    }
    if (error == http::error::end_of_stream || error == http::error::partial_message || error == asio::error::eof ||
        error == asio::error::connection_reset)
        return closeNow();
    if (error) return refuseRequest(400, ErrorCode::BadRequest);

    stage_ = Stage::Answering;
    stream_.expires_never();
    http::request<http::string_body> message = parser_->release();
    parser_.reset();
    const bool keepAlive = message.keep_alive();
    auto request = std::make_shared<FrontRequest>();
    request->method = method_;
    request->target = std::string(message.target());
    request->host = fieldText(message, http::field::host);
    request->cookie = fieldText(message, http::field::cookie);
    request->contentType = fieldText(message, http::field::content_type);
    request->clientAddress = client_;
    request->body = std::move(message.body());
    asio::post(services_.handlers, [self = shared_from_this(), request, keepAlive] {
        FrontAnswer answer = self->router_(*request);
        asio::post(self->stream_.get_executor(), [self, answer = std::move(answer), keepAlive]() mutable {
            if (self->stage_ == Stage::Answering) self->writeAnswer(std::move(answer), keepAlive);
        });
    });
}

void HttpConnection::writeAnswer(FrontAnswer answer, bool keepAlive) {
    stage_ = Stage::Writing;
    response_ = {};
    response_.version(11);
    response_.result(static_cast<unsigned>(answer.status));
    response_.set(http::field::content_type, answer.contentType);
    if (!answer.setCookie.empty()) response_.set(http::field::set_cookie, answer.setCookie);
    if (!answer.cacheControl.empty()) response_.set(http::field::cache_control, answer.cacheControl);
    response_.body() = std::move(answer.body);
    answer.body.clear();
    answered_ = std::move(answer);
    const bool keep = keepAlive && !draining_ && !services_.draining.load();
    response_.keep_alive(keep);
    response_.prepare_payload();
    // Counted and logged before it leaves, so the line is in the log before the client has the
    // answer.
    logRequest();
    // A client that does not read its answer is given the body deadline to take it.
    stream_.expires_after(services_.limits.bodyDeadline);
    // Header and body go out together in one gathered write.
    http::async_write(stream_, response_, [self = shared_from_this(), keep](beast::error_code error, std::size_t) {
        if (self->stage_ == Stage::Writing) self->onWritten(error, keep);
    });
}

void HttpConnection::onWritten(beast::error_code error, bool keepAlive) {
    answeredOne_ = true;
    if (error) return closeNow();
    if (!keepAlive) return linger();
    waitForRequest();
}

void HttpConnection::logRequest() {
    const double seconds = std::chrono::duration<double>(Clock::now() - requestStarted_).count();
    if (counted_) services_.metrics.countRequest(answered_.action, static_cast<int>(response_.result_int()), seconds);
    if (services_.accessLog == nullptr) return;
    AccessRecord record;
    record.client = client_;
    record.method = method_;
    record.action = answered_.action;
    record.status = static_cast<int>(response_.result_int());
    record.errcode = answered_.errcode;
    record.milliseconds = seconds * 1000;
    record.deviceId = std::move(answered_.deviceId);
    record.sessionToken = std::move(answered_.sessionToken);
    services_.accessLog->write(record);
}

void HttpConnection::refuseRequest(int status, ErrorCode code) {
    parser_.reset();
    writeAnswer(errorAnswer(status, code), false);
}

void HttpConnection::linger() {
    stage_ = Stage::Lingering;
    beast::error_code ignored;
    stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kLingerTime);
    dropIncoming();
}

void HttpConnection::dropIncoming() {
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(kFirstRead), [self = shared_from_this()](beast::error_code error,
                                                                                     std::size_t) {
        if (self->stage_ != Stage::Lingering) return;
        if (error) return self->closeNow(); // the client closed too, or the linger time is over
        self->dropIncoming();
    });
}

} // namespace gameserver
