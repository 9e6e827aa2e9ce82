// One access-log line per request, as JSON, with its action, status, errcode and time; the
// device id and the session appear only as keyed digests, and no password, e-mail or other
// parameter ever reaches any log.

#include "ServerFixture.h"

#include "engine/base/Log.h"

using namespace servertest;

using RequestLogTest = ServerFixture;

TEST_F(RequestLogTest, OneJsonLinePerRequestWithoutSecrets) {
    engine::ScopedLogCapture log;
    auto phone = client("secret-device-id-1234");
    int uid = phone->newGuest("Nora");
    ASSERT_GT(uid, 0);
    std::string token = phone->sessionToken();
    ASSERT_FALSE(token.empty());
    phone->uploadScore(uid, 1, 42);
    phone->action("logintest26.action", {{"ptcode", kProductCode},
                                         {"email", "nora@example.com"},
                                         {"passwd", "hunter2-password"},
                                         {"imei", "secret-device-id-1234"},
                                         {"phoneType", "2"},
                                         {"lcode", "1000"}});
    phone->post("uploadscore28.action", "ptcode=%zz");
    phone->post("logintest29.action", "ptcode=" + std::string(9000, 'a'));

    const std::vector<std::string> requests = accessLogLines();
    std::vector<std::string> everything = log.lines();
    everything.insert(everything.end(), requests.begin(), requests.end());
    for (const std::string& line : everything)
        for (const std::string& secret :
             {token, std::string("secret-device-id-1234"), std::string("hunter2-password"),
              std::string("nora@example.com")})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;

    ASSERT_EQ(requests.size(), 5u);
    std::vector<rapidjson::Document> lines(requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        lines[i].Parse(requests[i].c_str());
        ASSERT_TRUE(lines[i].IsObject()) << "JSON: " << requests[i];
        EXPECT_EQ(std::string(lines[i]["client"].GetString()), "127.0.0.1");
        EXPECT_TRUE(lines[i]["ms"].IsNumber()) << "the time taken";
    }
    auto expect = [&](std::size_t i, const char* action, int status, int errcode) {
        EXPECT_EQ(std::string(lines[i]["method"].GetString()), "POST") << requests[i];
        EXPECT_EQ(std::string(lines[i]["action"].GetString()), action) << requests[i];
        EXPECT_EQ(lines[i]["status"].GetInt(), status) << requests[i];
        EXPECT_EQ(lines[i]["errcode"].GetInt(), errcode) << requests[i];
    };
    expect(0, "logintest29.action", 200, 0);
    expect(1, "uploadscore28.action", 200, 0);
    expect(2, "logintest26.action", 200, 5);
    expect(3, "uploadscore28.action", 200, 1);
    EXPECT_EQ(lines[4]["status"].GetInt(), 413) << requests[4];

    // The same device and the same session give the same digests, so one phone's requests can
    // be followed; a digest is short and keyed, so it reveals neither.
    const std::string device = lines[0]["device"].GetString();
    EXPECT_EQ(device.size(), 16u);
    EXPECT_EQ(std::string(lines[2]["device"].GetString()), device);
    EXPECT_EQ(std::string(lines[1]["session"].GetString()), std::string(lines[0]["session"].GetString()))
        << "the upload carries the session the login handed out";
    EXPECT_NE(std::string(lines[1]["session"].GetString()), device);
}
