#include "server/http/HttpFront.h"

#include "engine/base/Log.h"
#include "server/actions/ActionTable.h"
#include "server/actions/DownloadPicture.h"
#include "server/http/RequestLog.h"
#include "server/protocol/JsonAnswer.h"
#include "server/session/SessionCookie.h"

#include <httplib.h>

#include <chrono>
#include <map>
#include <sys/socket.h>
#include <thread>

namespace gameserver {

namespace {

constexpr std::string_view kServicesPrefix = "/services/";
constexpr const char* kJsonType = "application/json";
// Every form the game sends fits easily; feedback text is bounded below this too.
constexpr std::size_t kMaxFormBytes = 8 * 1024;
// Room for the multipart framing around the largest picture.
constexpr std::size_t kMultipartOverhead = 64 * 1024;

// The action path of a request path ".../services/<action>"; empty when it has none.
std::string_view actionPath(std::string_view path) {
    std::size_t at = path.rfind(kServicesPrefix);
    if (at == std::string_view::npos) return {};
    std::string_view rest = path.substr(at + kServicesPrefix.size());
    if (rest.empty() || rest.find('/') != std::string_view::npos) return {};
    return rest;
}

bool isHostText(std::string_view host) {
    if (host.empty() || host.size() > 255) return false;
    for (char c : host) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
        if (!allowed) return false;
    }
    return true;
}

void sendReply(httplib::Response& response, int status, const ActionReply& reply) {
    response.status = status;
    response.set_content(reply.body, kJsonType);
    if (!reply.sessionToken.empty())
        response.set_header("Set-Cookie", sessionCookieValue(reply.sessionToken));
}

// Decodes the request into a call; BadRequest or TooLarge when it cannot be.
ErrorCode decodeCall(const httplib::Request& request, std::string_view path, ActionCall& call) {
    if (path == kPictureUploadPath) {
        if (!request.is_multipart_form_data()) return ErrorCode::BadRequest;
        std::map<std::string, std::string> fields;
        for (const auto& [name, part] : request.files) {
            if (name == "img") {
                if (call.picture) return ErrorCode::BadRequest;
                call.picture = part.content;
            } else if (!fields.emplace(name, part.content).second) {
                return ErrorCode::BadRequest;
            }
        }
        call.fields = FormBody::fromFields(std::move(fields));
        return ErrorCode::Ok;
    }
    if (request.body.size() > kMaxFormBytes) return ErrorCode::TooLarge;
    auto form = FormBody::parse(request.body);
    if (!form) return ErrorCode::BadRequest;
    call.fields = std::move(*form);
    return ErrorCode::Ok;
}

// The library listens with a queue of five pending connections; a burst of new connections
// (the game opens one per request) beyond that waits a second or more for the client to try
// again. This lets the listening socket take the system's full queue.
class ListeningServer : public httplib::Server {
public:
    bool widenListenQueue() {
        socket_t socket = svr_sock_;
        return socket != INVALID_SOCKET && ::listen(socket, SOMAXCONN) == 0;
    }
};

} // namespace

HttpFront::HttpFront(ActionContext& context, int threads)
    : context_(context), server_(std::make_unique<ListeningServer>()) {
    std::size_t workers = threads > 0 ? static_cast<std::size_t>(threads) : 1;
    // The library takes ownership of the queue it is handed.
    server_->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    server_->set_payload_max_length(context.settings.maxPictureBytes + kMultipartOverhead);
    // The game opens a connection per request; clients that keep one open (benchmarks, other
    // tools) get a short idle time, which also bounds how long stopping waits for them.
    server_->set_keep_alive_max_count(1000);
    server_->set_keep_alive_timeout(1);
    // An answer is written as headers, then body: without this the body waits for the
    // client's delayed acknowledgement of the headers (tens of milliseconds).
    server_->set_tcp_nodelay(true);
    server_->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        beginRequestLog();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server_->Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
        answerAction(request, response);
    });
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        answerDownload(request, response);
    });
    // Whatever the library refuses itself (a body over the limit, an unknown method) still
    // gets a JSON answer the game can read.
    server_->set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& response) {
            if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            ErrorCode code = response.status == 413   ? ErrorCode::TooLarge
                             : response.status == 404 ? ErrorCode::NotFound
                                                      : ErrorCode::BadRequest;
            response.set_content(JsonAnswer::error(code), kJsonType);
            return httplib::Server::HandlerResponse::Handled;
        }));
    server_->set_logger([](const httplib::Request& request, const httplib::Response& response) {
        writeMissingRequestLog(request.method, response.status);
    });
}

HttpFront::~HttpFront() {
    stop();
}

int HttpFront::bind(const std::string& address, int port) {
    if (port == 0) {
        boundPort_ = server_->bind_to_any_port(address);
    } else {
        boundPort_ = server_->bind_to_port(address, port) ? port : -1;
    }
    if (boundPort_ <= 0) {
        engine::log("server: cannot listen on %s:%d", address.c_str(), port);
        boundPort_ = -1;
    } else if (!static_cast<ListeningServer&>(*server_).widenListenQueue()) {
        engine::log("server: keeps the short queue of pending connections");
    }
    boundAddress_ = address;
    return boundPort_;
}

bool HttpFront::serve() {
    if (boundPort_ < 0) {
        finished_ = true;
        return false;
    }
    serving_ = true;
    bool served = stopRequested_ ? true : server_->listen_after_bind();
    finished_ = true;
    return served;
}

void HttpFront::stop() {
    stopRequested_ = true;
    if (!serving_) return;
    // The library only stops a loop that has started; wait for it to start or to end.
    while (!finished_ && !server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_->stop();
}

std::string HttpFront::siteAddress(const httplib::Request& request) const {
    std::string host = request.get_header_value("Host");
    if (!isHostText(host)) host = boundAddress_ + ":" + std::to_string(boundPort_);
    return "http://" + host;
}

void HttpFront::answerAction(const httplib::Request& request, httplib::Response& response) {
    std::string_view path = actionPath(request.path);
    ActionHandler handler = handlerForPath(path);
    if (!handler) {
        noteRequestAction("-", ErrorCode::NotFound);
        sendReply(response, 404, errorReply(ErrorCode::NotFound));
        writeRequestLog(request.method, response.status);
        return;
    }
    ActionCall call;
    ErrorCode decoded = decodeCall(request, path, call);
    if (decoded != ErrorCode::Ok) {
        noteRequestAction(path, decoded);
        sendReply(response, decoded == ErrorCode::TooLarge ? 413 : 200, errorReply(decoded));
        writeRequestLog(request.method, response.status);
        return;
    }
    call.sessionToken = sessionTokenFromCookies(request.get_header_value("Cookie"));
    call.siteAddress = siteAddress(request);
    call.clientAddress = request.remote_addr;
    ActionReply reply = handler(call, context_);
    noteRequestAction(path, reply.code);
    sendReply(response, reply.code == ErrorCode::TooLarge ? 413 : 200, reply);
    writeRequestLog(request.method, response.status);
}

void HttpFront::answerDownload(const httplib::Request& request, httplib::Response& response) {
    constexpr std::string_view kPicturePrefix = "/services/picture/";
    std::string_view path = request.path;
    std::size_t at = path.rfind(kPicturePrefix);
    std::optional<PictureDownload> picture;
    if (at != std::string_view::npos)
        picture = downloadPicture(path.substr(at + kPicturePrefix.size()), context_);
    if (!picture) {
        noteRequestAction(at == std::string_view::npos ? "-" : "picture", ErrorCode::NotFound);
        sendReply(response, 404, errorReply(ErrorCode::NotFound));
        writeRequestLog(request.method, response.status);
        return;
    }
    noteRequestAction("picture", ErrorCode::Ok);
    response.status = 200;
    // A picture's address names its version, so what it shows never changes.
    response.set_header("Cache-Control", "public, max-age=31536000, immutable");
    response.set_content(picture->bytes, picture->contentType);
    writeRequestLog(request.method, response.status);
}

} // namespace gameserver
