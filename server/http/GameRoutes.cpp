/*
 * Turns a front request into an answer of the game's protocol. A POST is an action: its path picks
 * the handler, decodeCall fills an ActionCall from a form or multipart body, and the handler's
 * reply becomes the answer. A GET is a picture download. Besides the body, the answer carries the
 * action, errcode, device id and session token that describe the request. Before the body is read,
 * bodyLimitFor can give its limit from the target alone.
 */
#include "server/http/GameRoutes.h"

#include "server/actions/ActionTable.h"
#include "server/actions/DownloadPicture.h"
#include "server/http/MultipartForm.h"
#include "server/protocol/JsonAnswer.h"
#include "server/session/SessionCookie.h"

#include <map>

namespace gameserver {

namespace {

constexpr std::string_view kServicesPrefix = "/services/";
constexpr std::string_view kPicturePrefix = "/services/picture/";

std::string_view pathOf(std::string_view target) {
    return target.substr(0, target.find('?'));
}

// The action path of a request path ".../services/<action>"; empty when it has none.
std::string_view actionPath(std::string_view path) {
    // The last "/services/" counts, so a prefix before it is allowed: "/game/services/login" gives
    // "login". A further slash, as in "/services/a/b", gives no action.
    std::size_t at = path.rfind(kServicesPrefix);
    if (at == std::string_view::npos) return {};
    std::string_view rest = path.substr(at + kServicesPrefix.size());
    if (rest.empty() || rest.find('/') != std::string_view::npos) return {};
    return rest;
}

// Accepts only letters, digits and the marks of names, ports and bracketed IPv6 addresses, because
// the client's Host text is put into an address. A slash, space or quote makes the caller use the
// fallback host.
bool isHostText(std::string_view host) {
    if (host.empty() || host.size() > 255) return false;
    for (char c : host) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
        if (!allowed) return false;
    }
    return true;
}

// The file part of a multipart upload: "img" of the picture upload, "replay" of the proof.
std::optional<std::string>* filePartOf(std::string_view path, ActionCall& call, std::string_view& name) {
    if (path == kPictureUploadPath) {
        name = "img";
        return &call.picture;
    }
    if (path == kProofUploadPath) {
        name = "replay";
        return &call.replay;
    }
    return nullptr;
}

// Decodes the request into a call; BadRequest or TooLarge when it cannot be.
ErrorCode decodeCall(const FrontRequest& request, std::string_view path, ActionCall& call) {
    std::string_view fileName;
    // Only the two upload paths are read as multipart; the pointer says which optional of the call
    // receives the file.
    if (std::optional<std::string>* file = filePartOf(path, call, fileName)) {
        auto parts = parseMultipart(request.body, multipartBoundary(request.contentType));
        if (!parts) return ErrorCode::BadRequest;
        std::map<std::string, std::string> fields;
        for (MultipartPart& part : *parts) {
            if (part.name == fileName) {
                // A second file part is refused rather than replacing the first. A missing one is
                // not an error here: the optional stays empty for the handler to see.
                if (*file) return ErrorCode::BadRequest;
                *file = std::move(part.content);
            } else if (!fields.emplace(std::move(part.name), std::move(part.content)).second) {
                // emplace does not insert when the name exists, so a repeated field refuses the
                // whole upload.
                return ErrorCode::BadRequest;
            }
        }
        call.fields = FormBody::fromFields(std::move(fields));
        return ErrorCode::Ok;
    }
    // Applies to form bodies only; the uploads have returned above and rely on the limit from
    // bodyLimitFor.
    if (request.body.size() > kMaxFormBytes) return ErrorCode::TooLarge;
    auto form = FormBody::parse(request.body);
    if (!form) return ErrorCode::BadRequest;
    call.fields = std::move(*form);
    return ErrorCode::Ok;
}

FrontAnswer answerAction(const FrontRequest& request, ActionContext& context, const std::string& fallbackHost) {
    std::string_view path = actionPath(pathOf(request.target));
    ActionHandler handler = handlerForPath(path);
    // Returns before the action is set, so unknown paths chosen by clients do not become action
    // names.
    if (!handler) return errorAnswer(404, ErrorCode::NotFound);
    FrontAnswer answer;
    answer.action = path;
    ActionCall call;
    // Read before the body is decoded, so the answer to a malformed body still carries its
    // session.
    call.sessionToken = sessionTokenFromCookies(request.cookie);
    answer.sessionToken = call.sessionToken;
    ErrorCode decoded = decodeCall(request, path, call);
    if (decoded != ErrorCode::Ok) {
        // The protocol reports failures in the body with status 200; only an oversized request
        // shows in the HTTP status, as 413.
        answer.status = decoded == ErrorCode::TooLarge ? 413 : 200;
        answer.errcode = static_cast<int>(decoded);
        answer.body = JsonAnswer::error(decoded);
        return answer;
    }
    // The device id comes from "imei", else from "feedback.imei", else it is empty. It needs the
    // decoded fields, so an answer to an undecodable body has none.
    answer.deviceId = call.fields.text("imei").value_or(call.fields.text("feedback.imei").value_or(""));
    call.siteAddress = "http://" + (isHostText(request.host) ? request.host : fallbackHost);
    call.clientAddress = request.clientAddress;
    ActionReply reply = handler(call, context);
    answer.status = reply.code == ErrorCode::TooLarge ? 413 : 200;
    answer.errcode = static_cast<int>(reply.code);
    answer.body = std::move(reply.body);
    if (!reply.sessionToken.empty()) {
        // The cookie is built before the token is moved out on the next line. From there the
        // answer names the new session instead of the one the request came with.
        answer.setCookie = sessionCookieValue(reply.sessionToken);
        answer.sessionToken = std::move(reply.sessionToken);
    }
    return answer;
}

FrontAnswer answerDownload(const FrontRequest& request, ActionContext& context) {
    std::string_view path = pathOf(request.target);
    std::size_t at = path.rfind(kPicturePrefix);
    if (at == std::string_view::npos) return errorAnswer(404, ErrorCode::NotFound);
    // Everything after the prefix goes to downloadPicture, with any query already cut off.
    auto picture = downloadPicture(path.substr(at + kPicturePrefix.size()), context);
    // A store that could not be read is "try later", not "no picture".
    FrontAnswer answer = picture                 ? FrontAnswer{}
                         : picture.unavailable() ? errorAnswer(503, ErrorCode::ServerFault)
                                                 : errorAnswer(404, ErrorCode::NotFound);
    // Set after the choice above, so a missing picture and an unreadable store are also counted
    // under "picture"; only a path without the prefix stays unnamed.
    answer.action = "picture";
    if (!picture) return answer;
    answer.errcode = static_cast<int>(ErrorCode::Ok);
    // A picture's address names its version, so what it shows never changes.
    answer.cacheControl = "public, max-age=31536000, immutable";
    answer.contentType = picture->contentType;
    answer.body = std::move(picture->bytes);
    return answer;
}

} // namespace

// Needs only the request target. A path that names no action gets the small form limit, so an
// unknown address cannot claim an upload's allowance.
std::size_t bodyLimitFor(const std::string& target, std::size_t uploadBodyBytes) {
    const std::string_view path = actionPath(pathOf(target));
    if (path == kPictureUploadPath) return uploadBodyBytes;
    if (path == kProofUploadPath) return kMaxProofBodyBytes;
    return kMaxFormBytes;
}

FrontAnswer answerGameRequest(const FrontRequest& request, ActionContext& context,
                              const std::string& fallbackHost) {
    if (request.method == "POST") return answerAction(request, context, fallbackHost);
    if (request.method == "GET") return answerDownload(request, context);
    // The method must match exactly, so HEAD and lowercase names end here too.
    return errorAnswer(400, ErrorCode::BadRequest);
}

// The HTTP status and the protocol's code are chosen separately, as in 503 with ServerFault. The
// action stays unset unless the caller fills it in.
FrontAnswer errorAnswer(int status, ErrorCode code) {
    FrontAnswer answer;
    answer.status = status;
    answer.errcode = static_cast<int>(code);
    answer.body = JsonAnswer::error(code);
    return answer;
}

} // namespace gameserver
