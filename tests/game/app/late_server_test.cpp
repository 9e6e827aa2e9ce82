// The game server that answers late: it passes each request on to the real server after its
// wait and hands the answer back, answers 503 without one, and its stop ends every wait.
#include "LateServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A stand-in for the real server: echoes the path, the body and the session header.
class EchoServer {
public:
    EchoServer() {
        server_.Post(".*", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.path + "|" + request.body + "|" + request.get_header_value("X-Session"),
                                 "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~EchoServer() {
        server_.stop();
        thread_.join();
    }
    EchoServer(const EchoServer&) = delete;
    EchoServer& operator=(const EchoServer&) = delete;
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/services/"; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// The port of a stand-in's address.
int portOf(const std::string& url) { return std::stoi(url.substr(std::string("http://127.0.0.1:").size())); }

TEST(LateServerTest, PassesTheRequestOnAfterItsWaitAndHandsTheAnswerBack) {
    EchoServer real;
    desktop::LateServer late(real.url(), 50ms);
    ASSERT_FALSE(late.url().empty());
    EXPECT_NE(late.url(), real.url());
    EXPECT_EQ(late.url().substr(late.url().find("/services/")), "/services/");
    httplib::Client client("127.0.0.1", portOf(late.url()));
    const httplib::Result result =
        client.Post("/services/login", httplib::Headers{{"X-Session", "s1"}}, "{\"a\":1}", "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "/services/login|{\"a\":1}|s1");
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(late.answered(), 1);
}

TEST(LateServerTest, WithoutARealServerEveryAnswerIsUnavailable) {
    // No server, and an address off the loopback that is never reached.
    for (const std::string& upstream : {std::string(), std::string("http://192.0.2.1:80/services/")}) {
        desktop::LateServer late(upstream, 10ms);
        httplib::Client client("127.0.0.1", portOf(late.url()));
        const httplib::Result result = client.Post("/services/x", "{}", "application/json");
        ASSERT_TRUE(result) << upstream;
        EXPECT_EQ(result->status, 503) << upstream;
    }
}

TEST(LateServerTest, StoppingEndsAWaitThatWouldOutlastTheTest) {
    EchoServer real;
    // A wait far beyond the test's time limit: only the stop can end it (or the test hangs).
    std::optional<desktop::LateServer> late(std::in_place, real.url(), 1h);
    httplib::Client client("127.0.0.1", portOf(late->url()));
    int status = 0; // 0: no answer (the connection closed)
    std::thread asking([&] {
        if (const httplib::Result result = client.Post("/services/x", "{}", "application/json")) status = result->status;
    });
    // Most often the request is already waiting when the stop comes; either way it ends.
    std::this_thread::sleep_for(100ms);
    late.reset();
    asking.join();
    EXPECT_TRUE(status == 0 || status == 503) << status;
}

} // namespace
