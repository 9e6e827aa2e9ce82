#include "GameClient.h"

#include "server/protocol/FormBody.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstring>

namespace servertest {

// Keeps the libcurl types out of the header. It must stay at one address, because the curl handle
// holds a pointer to `body`; the unique_ptr in GameClient ensures that.
struct GameClient::Handle {
    CURL* curl = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    std::string body;
    std::string contentType;
    // Setting a header list or a mime form on a curl handle does not hand over ownership, so both
    // are freed here along with the handle.
    ~Handle() {
        if (mime) curl_mime_free(mime);
        if (headers) curl_slist_free_all(headers);
        if (curl) curl_easy_cleanup(curl);
    }
    // Drops what the last request left behind while keeping cookies and general options. The curl
    // options are reset together with the frees, since the handle would otherwise keep pointers to
    // freed memory. CURLOPT_HTTPGET turns a handle that last sent a POST back to GET.
    void clearRequest() {
        if (mime) curl_mime_free(mime);
        mime = nullptr;
        if (headers) curl_slist_free_all(headers);
        headers = nullptr;
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, nullptr);
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
};

namespace {

// curl may call this several times for one reply, so it appends. Returning anything other than the
// number of bytes received would make curl abort the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

} // namespace

// -1 also covers a body that is not a JSON object and an "errcode" that is not an integer, so
// comparing with 0 is enough to test for success.
int HttpAnswer::errcode() const {
    if (!json.IsObject()) return -1;
    auto found = json.FindMember("errcode");
    if (found == json.MemberEnd() || !found->value.IsInt()) return -1;
    return found->value.GetInt();
}

// The pointer leads into `json`, so it is valid only as long as this HttpAnswer lives.
const rapidjson::Value* HttpAnswer::statusMember() const {
    if (!json.IsObject()) return nullptr;
    auto found = json.FindMember("status");
    return found == json.MemberEnd() ? nullptr : &found->value;
}

GameClient::GameClient(int port, std::string device)
    : handle_(std::make_unique<Handle>()), port_(port), device_(std::move(device)) {
    handle_->curl = curl_easy_init();
    curl_easy_setopt(handle_->curl, CURLOPT_COOKIEFILE, ""); // cookies in memory, per client
    // Keeps curl from using signals for its timeouts, which matters in a process that runs several
    // threads.
    curl_easy_setopt(handle_->curl, CURLOPT_NOSIGNAL, 1L);
    // One connection per request, as the game's client makes a new handle for every transfer.
    curl_easy_setopt(handle_->curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(handle_->curl, CURLOPT_TIMEOUT, 15L);
    curl_easy_setopt(handle_->curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(handle_->curl, CURLOPT_WRITEDATA, &handle_->body);
}

GameClient::~GameClient() = default;

std::string GameClient::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/services/";
}

HttpAnswer GameClient::perform() {
    HttpAnswer answer;
    handle_->body.clear();
    CURLcode result = curl_easy_perform(handle_->curl);
    if (result == CURLE_COULDNT_CONNECT && serverMayBeGone_) return answer;
    if ((result == CURLE_RECV_ERROR || result == CURLE_SEND_ERROR || result == CURLE_GOT_NOTHING) &&
        serverMayBeGone_) {
        answer.status = -2;
        return answer;
    }
    if (result != CURLE_OK) {
        ADD_FAILURE() << "transfer failed: " << curl_easy_strerror(result);
        return answer;
    }
    curl_easy_getinfo(handle_->curl, CURLINFO_RESPONSE_CODE, &answer.status);
    char* type = nullptr;
    curl_easy_getinfo(handle_->curl, CURLINFO_CONTENT_TYPE, &type);
    if (type) answer.contentType = type;
    answer.body = handle_->body;
    answer.json.Parse(answer.body.c_str(), answer.body.size());
    if (answer.json.HasParseError()) answer.json.SetNull();
    return answer;
}

HttpAnswer GameClient::post(const std::string& path, const std::string& body,
                            const std::string& contentType) {
    handle_->clearRequest();
    // Without an explicit type curl sends its default for a POST,
    // "application/x-www-form-urlencoded", which is what action() relies on.
    if (!contentType.empty()) {
        handle_->headers = curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str());
        curl_easy_setopt(handle_->curl, CURLOPT_HTTPHEADER, handle_->headers);
    }
    std::string url = baseUrl() + path;
    curl_easy_setopt(handle_->curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle_->curl, CURLOPT_POST, 1L);
    // The size must be set before CURLOPT_COPYPOSTFIELDS, which copies that many bytes. Without it
    // curl would measure the body as a C string and stop at the first zero byte.
    curl_easy_setopt(handle_->curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(handle_->curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
    return perform();
}

HttpAnswer GameClient::action(const std::string& path,
                              const std::map<std::string, std::string>& fields) {
    return post(path, gameserver::FormBody::encode(fields));
}

// Takes the address as it is, without adding baseUrl(), and sends the cookies that match its host.
HttpAnswer GameClient::get(const std::string& url) {
    handle_->clearRequest();
    curl_easy_setopt(handle_->curl, CURLOPT_URL, url.c_str());
    return perform();
}

HttpAnswer GameClient::uploadFile(const std::string& path, const std::string& partName, const std::string& bytes,
                                  const std::map<std::string, std::string>& fields) {
    handle_->clearRequest();
    // As the game's client does: the header line "Content-Type: multipart/form-data" on the
    // request and on every part, the file part typed "Image/jpeg" whatever it holds.
    handle_->headers = curl_slist_append(nullptr, "Content-Type: multipart/form-data");
    curl_easy_setopt(handle_->curl, CURLOPT_HTTPHEADER, handle_->headers);
    handle_->mime = curl_mime_init(handle_->curl);
    curl_mimepart* file = curl_mime_addpart(handle_->mime);
    curl_mime_name(file, partName.c_str());
    curl_mime_data(file, bytes.data(), bytes.size());
    curl_mime_filename(file, "head.jpg");
    curl_mime_type(file, "Image/jpeg");
    curl_mime_headers(file, curl_slist_append(nullptr, "Content-Type: multipart/form-data"), 1);
    for (const auto& [name, value] : fields) {
        curl_mimepart* text = curl_mime_addpart(handle_->mime);
        curl_mime_name(text, name.c_str());
        curl_mime_data(text, value.data(), value.size());
        curl_mime_headers(text, curl_slist_append(nullptr, "Content-Type: multipart/form-data"), 1);
    }
    curl_easy_setopt(handle_->curl, CURLOPT_MIMEPOST, handle_->mime);
    std::string url = baseUrl() + path;
    curl_easy_setopt(handle_->curl, CURLOPT_URL, url.c_str());
    return perform();
}

HttpAnswer GameClient::uploadPicture(int uid, const std::string& bytes) {
    return uploadFile("fbuploadimg27.action", "img", bytes, {{"uuid", std::to_string(uid)}});
}

HttpAnswer GameClient::uploadProof(int uid, int level, long long score, const std::string& compressed) {
    return uploadFile("uploadproof.action", "replay", compressed,
                      {{"ptcode", kProductCode},
                       {"uuid", std::to_string(uid)},
                       {"level", std::to_string(level)},
                       {"score", std::to_string(score)}});
}

// The default uid 0 is what newGuest() sends for a player who has none yet; a known uid logs that
// player in again. The device name given to the constructor goes along as "imei".
HttpAnswer GameClient::guestLogin(const std::string& name, int uid, int head) {
    return action("logintest29.action", {{"ptcode", kProductCode},
                                         {"imei", device_},
                                         {"phoneType", "2"},
                                         {"lcode", "1000"},
                                         {"username", name},
                                         {"uuid", std::to_string(uid)},
                                         {"img", std::to_string(head)}});
}

// 0 stands for failure, so tests check for a uid above 0. "uuid" must be an integer when present,
// as GetInt() requires.
int GameClient::newGuest(const std::string& name) {
    HttpAnswer answer = guestLogin(name);
    const rapidjson::Value* status = answer.statusMember();
    if (answer.errcode() != 0 || !status || !status->IsObject() || !status->HasMember("uuid"))
        return 0;
    return (*status)["uuid"].GetInt();
}

HttpAnswer GameClient::uploadScore(int uid, int level, long long score) {
    return action("uploadscore28.action", {{"score", std::to_string(score)},
                                           {"level", std::to_string(level)},
                                           {"ptcode", kProductCode},
                                           {"uuid", std::to_string(uid)}});
}

HttpAnswer GameClient::rankPage(int level, int page, int rows) {
    return action("getmyworldsortbypage26.action", {{"ptcode", kProductCode},
                                                    {"level", std::to_string(level)},
                                                    {"p", std::to_string(page)},
                                                    {"max", std::to_string(rows)},
                                                    {"uuid", "0"},
                                                    {"scoreOrder", "false"}});
}

HttpAnswer GameClient::playerRank(int level, int uid) {
    return action("getsortbylevel.action", {{"ptcode", kProductCode},
                                            {"modal", "0"},
                                            {"level", std::to_string(level)},
                                            {"uuid", std::to_string(uid)}});
}

// "ALL" is a curl command that erases every cookie held in memory, not a cookie line.
void GameClient::forgetCookies() {
    curl_easy_setopt(handle_->curl, CURLOPT_COOKIELIST, "ALL");
}

// The line is in Netscape cookie format, separated by tabs: domain, subdomain flag, path, secure
// flag, expiry, name, value. Expiry 0 makes it a session cookie. The old cookies go first so that
// the given token is the only one sent.
void GameClient::useSessionToken(const std::string& token) {
    forgetCookies();
    std::string line = "127.0.0.1\tFALSE\t/\tFALSE\t0\tsid\t" + token;
    curl_easy_setopt(handle_->curl, CURLOPT_COOKIELIST, line.c_str());
}

// curl lists cookies as tab-separated lines ending in name and value. For a line ending in
// "\tsid\tabc", the last tab starts the value "abc" and the tab before it starts the name "sid".
// If several cookies are called "sid", the last one listed wins.
std::string GameClient::sessionToken() const {
    curl_slist* cookies = nullptr;
    curl_easy_getinfo(handle_->curl, CURLINFO_COOKIELIST, &cookies);
    std::string token;
    for (curl_slist* at = cookies; at; at = at->next) {
        std::string line = at->data;
        std::size_t tab = line.rfind('\t');
        if (tab == std::string::npos || tab < 4) continue;
        std::size_t nameStart = line.rfind('\t', tab - 1);
        if (line.substr(nameStart + 1, tab - nameStart - 1) == "sid") token = line.substr(tab + 1);
    }
    // The list from CURLINFO_COOKIELIST is a copy that the caller has to free.
    curl_slist_free_all(cookies);
    return token;
}

void GameClient::useLocalAddress(const std::string& address) {
    localAddress_ = address;
    curl_easy_setopt(handle_->curl, CURLOPT_INTERFACE, localAddress_.c_str());
}

} // namespace servertest
