#pragma once
// The HTTP client singleton: performs CHttpRequests with libcurl away from the main thread and
// runs each request's callback on the main thread with its CHttpResponse.
//
// Two modes:
// - send: queued. One long-lived worker thread, started by the first send, performs the
//   queued requests one after the other in the order sent; their callbacks run in that order.
// - sendImmediate: a thread of its own for the one request.
// Results reach the main thread only through the Director's run-on-main-thread queue; no
// callback ever runs on a transfer thread.
//
// Lifetime. Transfer threads never touch the client: each transfer runs with a copy of the
// settings taken at hand-off and with the client's shared queue state. destroyInstance (main
// thread) may come at any time: requests already handed off still run to their end (queued
// ones in order), but no callback runs for them any more; their requests and responses are
// still released on the main thread. At program exit every transfer thread is stopped and
// joined before the engine's services go (see TransferThreads).
//
// Main thread only.

#include "net/HttpRequest.h"
#include "net/HttpResponse.h"

#include <memory>
#include <string>

class HttpClientCore;
namespace cookieshare {
class CookieFile;
}

class CHttpClient {
public:
    static CHttpClient* getInstance();
    // Deletes the client; the next getInstance makes a fresh one (with its own worker).
    static void destroyInstance();

    // Queued mode. Ignores a null request; otherwise keeps a reference until the callback ran.
    void send(CHttpRequest* request);
    // A thread of its own. Ignores a null request; otherwise keeps a reference until the
    // callback ran.
    void sendImmediate(CHttpRequest* request);

    // Cookies are read from and written to the file; with an empty path, the engine's
    // writable directory followed by "cookieFile.txt". The file is written while this client
    // lives: once it is destroyed (or names another file), transfers it handed off before
    // leave the file alone.
    void enableCookies(const std::string& path = "");
    // Certificate-authority file trusted for TLS; empty means the system's trust store.
    void setSSLVerification(const std::string& caFile);

    long getTimeoutForConnect() const { return connectTimeout_; }
    void setTimeoutForConnect(long seconds) { connectTimeout_ = seconds; }
    long getTimeoutForRead() const { return readTimeout_; }
    void setTimeoutForRead(long seconds) { readTimeout_ = seconds; }
    // Empty while cookies are off.
    const std::string& getCookieFilename() const;
    const std::string& getSSLVerification() const { return caFilePath_; }

    ~CHttpClient();
    CHttpClient(const CHttpClient&) = delete;
    CHttpClient& operator=(const CHttpClient&) = delete;

private:
    CHttpClient();
    // Starts the worker the first time; true in every case.
    // Spelled as the game requires.
    bool lazyInitThreadSemphore();

    std::shared_ptr<HttpClientCore> core_;
    long connectTimeout_ = 20;
    long readTimeout_ = 30;
    std::shared_ptr<cookieshare::CookieFile> cookieFile_;
    std::string caFilePath_;
};
