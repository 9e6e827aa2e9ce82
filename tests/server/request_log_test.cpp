// One log line per request with its action, status and time; no device id, password, session
// token or other parameter ever reaches the log.

#include "ServerFixture.h"

#include "engine/base/Log.h"

#include <chrono>
#include <thread>

using namespace servertest;

using RequestLogTest = ServerFixture;

// Sends five requests that end in different ways, then searches the captured log. All captured
// lines are searched for secrets, while only those starting with "request " are counted and
// compared in order. The requests must therefore be sent one after another, and the index of each
// expected line follows the order of sending.
TEST_F(RequestLogTest, OneLinePerRequestWithoutSecrets) {
    // Capturing starts before the first request so that no line is missed.
    engine::ScopedLogCapture log;
    auto phone = client("secret-device-id-1234");
    int uid = phone->newGuest("Nora");
    ASSERT_GT(uid, 0);
    std::string token = phone->sessionToken();
    // An empty token would be found at position 0 of any line and fail the search below for the
    // wrong reason.
    ASSERT_FALSE(token.empty());
    phone->uploadScore(uid, 1, 42);
    phone->action("logintest26.action", {{"ptcode", kProductCode},
                                         {"email", "nora@example.com"},
                                         {"passwd", "hunter2-password"},
                                         {"imei", "secret-device-id-1234"},
                                         {"phoneType", "2"},
                                         {"lcode", "1000"}});
    phone->post("uploadscore28.action", "ptcode=%zz");
    // 9007 bytes, more than a login body may have.
    phone->post("logintest29.action", "ptcode=" + std::string(9000, 'a'));
    // The library refuses that body itself and logs it after answering: wait for its line.
    for (int i = 0; i < 500 && !log.contains("status 413"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    std::vector<std::string> requests;
    for (const std::string& line : log.lines()) {
        for (const std::string& secret :
             {token, std::string("secret-device-id-1234"), std::string("hunter2-password"),
              std::string("nora@example.com")})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        if (line.rfind("request ", 0) == 0) requests.push_back(line);
    }
    // Guest login, score, e-mail login, malformed body and oversized body, one line each.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_NE(requests[0].find("POST logintest29.action status 200 errcode 0"), std::string::npos)
        << requests[0];
    EXPECT_NE(requests[1].find("uploadscore28.action status 200 errcode 0"), std::string::npos);
    EXPECT_NE(requests[2].find("logintest26.action status 200 errcode 5"), std::string::npos);
    EXPECT_NE(requests[3].find("uploadscore28.action status 200 errcode 1"), std::string::npos);
    EXPECT_NE(requests[4].find("status 413"), std::string::npos) << requests[4];
    // The fifth line is left out, as it comes from the library's own refusal.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NE(requests[i].find(" ms"), std::string::npos) << "the time taken";
}
