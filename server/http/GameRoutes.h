#pragma once
// The game's side of the HTTP front: routes a whole request to its action handler (POSTs
// under ".../services/<action>") or to a picture download (GET ".../services/picture/<uid>"),
// and gives the whole answer. Knows the protocol's paths, body limits, cookies and content
// types, but no sockets: the connection code hands it finished requests.

#include "server/actions/Action.h"

#include <string>

namespace gameserver {

struct FrontRequest {
    std::string method; // "GET", "POST", ...
    std::string target; // path and query as sent
    std::string host;
    std::string cookie;
    std::string contentType;
    std::string clientAddress;
    std::string body;
};

struct FrontAnswer {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::string setCookie;    // a Set-Cookie value, when not empty
    std::string cacheControl; // a Cache-Control value, when not empty
    // For the access log and the figures: the action ("-" for none), its errcode (-1 when the
    // request was not an action), and the device id and session token it carried (never
    // logged as they are).
    std::string action = "-";
    int errcode = -1;
    std::string deviceId;
    std::string sessionToken;
};

// The largest form body the game sends (feedback text is bounded below it).
inline constexpr std::size_t kMaxFormBytes = 8 * 1024;
// The largest proof upload body: the compressed replay's cap and its text parts.
inline constexpr std::size_t kMaxProofBodyBytes = 256 * 1024 + kMaxFormBytes;

// The body limit of a request to that target: the upload limit for the picture upload, the
// proof's for the replay upload, the form limit for everything else.
std::size_t bodyLimitFor(const std::string& target, std::size_t uploadBodyBytes);

// Answers a request. fallbackHost is "address:port" of the listener, for picture links
// when the request's Host is unusable.
FrontAnswer answerGameRequest(const FrontRequest& request, ActionContext& context,
                              const std::string& fallbackHost);

// An answer with the JSON of an error code.
FrontAnswer errorAnswer(int status, ErrorCode code);

} // namespace gameserver
