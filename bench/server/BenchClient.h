#pragma once
// One benchmark client of the game server: a libcurl handle kept between requests (or a fresh
// connection per request, as the game's client makes), with its own cookies, posting form
// fields to one server port as the game does.
//
// Many clients stand for many phones: sourceAddress (a loopback address such as 127.0.1.7)
// gives each its own, so the server's and the proxy's per-address limits see players, not one
// crowd from 127.0.0.1.

#include "server/protocol/FormBody.h"

#include <curl/curl.h>

#include <map>
#include <string>

namespace serverbench {

class BenchClient {
public:
    explicit BenchClient(int port, bool freshConnections = false, const std::string& sourceAddress = {})
        : port_(port), curl_(curl_easy_init()) {
        if (freshConnections) curl_easy_setopt(curl_, CURLOPT_FORBID_REUSE, 1L);
        if (!sourceAddress.empty()) curl_easy_setopt(curl_, CURLOPT_INTERFACE, ("host!" + sourceAddress).c_str());
        curl_easy_setopt(curl_, CURLOPT_COOKIEFILE, "");
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl_, CURLOPT_TCP_NODELAY, 1L);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &BenchClient::append);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &body_);
    }
    ~BenchClient() { curl_easy_cleanup(curl_); }
    BenchClient(const BenchClient&) = delete;
    BenchClient& operator=(const BenchClient&) = delete;

    // Posts the fields; false unless the answer is errcode 0.
    bool post(const std::string& path, const std::map<std::string, std::string>& fields) {
        const std::string url = "http://127.0.0.1:" + std::to_string(port_) + "/services/" + path;
        const std::string body = gameserver::FormBody::encode(fields);
        body_.clear();
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        curl_easy_setopt(curl_, CURLOPT_COPYPOSTFIELDS, body.c_str());
        return curl_easy_perform(curl_) == CURLE_OK && body_.rfind("{\"errcode\":0", 0) == 0;
    }
    const std::string& body() const { return body_; }
    // Gives up on a request after that long, as the game does after 20 s.
    void setTimeout(long seconds) { curl_easy_setopt(curl_, CURLOPT_TIMEOUT, seconds); }

    // The loopback address of the index-th of many clients: 127.0.1.1 and on, one per client.
    static std::string playerAddress(int index) {
        return "127.0." + std::to_string(1 + index / 250) + "." + std::to_string(1 + index % 250);
    }

private:
    static size_t append(char* data, size_t size, size_t count, void* out) {
        static_cast<std::string*>(out)->append(data, size * count);
        return size * count;
    }
    int port_;
    CURL* curl_;
    std::string body_;
};

} // namespace serverbench
