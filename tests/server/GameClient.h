#pragma once
// A client that talks to the game server as the game does: form-encoded POSTs with every
// value percent-encoded, a cookie store of its own (one client is one phone), multipart
// picture uploads shaped as the game's HTTP client shapes them. Uses libcurl, as the game does.

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>

namespace servertest {

inline constexpr const char* kProductCode = "20260101BRSH";

struct HttpAnswer {
    long status = -1;
    std::string body;
    std::string contentType;
    rapidjson::Document json; // parsed body (kNullType when it is no JSON)

    // "errcode" of the body, -1 when there is none.
    int errcode() const;
    // The "status" member, or null.
    const rapidjson::Value* statusMember() const;
};

class GameClient {
public:
    GameClient(int port, std::string device);
    ~GameClient();
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    const std::string& device() const { return device_; }
    std::string baseUrl() const;

    // A POST of the raw body to "<base>/services/<path>", with that content type when given.
    HttpAnswer post(const std::string& path, const std::string& body,
                    const std::string& contentType = "");
    // A POST of encoded fields.
    HttpAnswer action(const std::string& path, const std::map<std::string, std::string>& fields);
    // A GET of a whole address (a picture address from an answer).
    HttpAnswer get(const std::string& url);
    // A multipart upload as the game's client shapes one: the file part and the text parts.
    HttpAnswer uploadFile(const std::string& path, const std::string& partName, const std::string& bytes,
                          const std::map<std::string, std::string>& fields);
    // The game's picture upload: file part "img" with these bytes, text part "uuid".
    HttpAnswer uploadPicture(int uid, const std::string& bytes);
    // The proof of a best score: file part "replay" (the replay compressed with zlib), text
    // parts ptcode, uuid, level and score.
    HttpAnswer uploadProof(int uid, int level, long long score, const std::string& compressed);

    // Guest login (31) as the game sends it; returns the answer.
    HttpAnswer guestLogin(const std::string& name, int uid = 0, int head = 3);
    // Logs in a new guest and returns its uid (0 on failure).
    int newGuest(const std::string& name);
    HttpAnswer uploadScore(int uid, int level, long long score);
    HttpAnswer rankPage(int level, int page, int rows);
    HttpAnswer playerRank(int level, int uid);

    // From now on a transfer that fails because the server is stopping is an answer of status
    // -1 (refused) or -2 (taken by the system's listening queue as the listener closed, then
    // reset: no server can answer those), not a failure of the test.
    void allowServerGone() { serverMayBeGone_ = true; }
    // Sends from this loopback address (such as "127.0.0.2"), as another machine would.
    void useLocalAddress(const std::string& address);

    // Cookies: drop them all, or replace the session cookie with a given token.
    void forgetCookies();
    void useSessionToken(const std::string& token);
    // The session token this client holds; empty when none.
    std::string sessionToken() const;

private:
    HttpAnswer perform();

    struct Handle;
    std::unique_ptr<Handle> handle_;
    int port_;
    std::string device_;
    bool serverMayBeGone_ = false;
    std::string localAddress_;
};

} // namespace servertest
