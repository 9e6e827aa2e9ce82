// The desktop host's other services: network check, device id, toasts, logged alarms and
// feedback, analytics as JSON lines.

#include "DesktopJavaHostFixture.h"

#include "host/DeviceId.h"
#include "host/ServerReachability.h"
#include "host/ToastOverlay.h"
#include "platform/NativeUtils.h"
#include "platform/UmengUtil.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

#include <rapidjson/document.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

namespace {
// A listening TCP socket on a free loopback port, closed with the object.
class LoopbackListener {
public:
    // Binding with port 0 lets the kernel pick a free port, and getsockname then reads the chosen
    // number back into the same address structure. If bind, listen or getsockname fails, port_
    // stays 0, so a test must check port() before it builds a URL from it.
    LoopbackListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(fd_, 4) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~LoopbackListener() { close(); }
    // Resetting fd_ to -1 makes a second call do nothing. A test can therefore close the listener
    // early and the destructor can still run, without closing a descriptor number that something
    // else has since been given.
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(ServerAddress, ReadsHostPortAndBaseUrls) {
    struct Case {
        std::string text;
        bool ok;
        std::string host;
        int port;
    };
    // A base URL without a port takes its scheme's default, 80 for http and 443 for https, while a
    // bare address must name one. Ports 0 and 65536 lie just outside the accepted range, "80x" has
    // trailing text, and an IPv6 host loses its brackets.
    const std::vector<Case> cases = {
        {"127.0.0.1:8080", true, "127.0.0.1", 8080},
        {"http://127.0.0.1:8080/services/", true, "127.0.0.1", 8080},
        {"http://localhost/services/", true, "localhost", 80},
        {"https://game.example/services/", true, "game.example", 443},
        {"[::1]:9000", true, "::1", 9000},
        {"http://[::1]:9000/services/", true, "::1", 9000},
        {"", false, "", 0},
        {"127.0.0.1", false, "", 0},
        {"127.0.0.1:0", false, "", 0},
        {"127.0.0.1:65536", false, "", 0},
        {"127.0.0.1:80x", false, "", 0},
        {":8080", false, "", 0},
        {"ftp://host/", false, "", 0},
        {"[::1", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The sentinel values show that a failed parse leaves the caller's address as it was,
        // neither cleared nor half filled.
        ServerAddress address{"untouched", 1};
        EXPECT_EQ(parseServerAddress(c.text, address), c.ok);
        EXPECT_EQ(address.host, c.ok ? c.host : "untouched");
        EXPECT_EQ(address.port, c.ok ? c.port : 1);
    }
}

// The listener never accepts or sends anything. The kernel completes the handshake from the listen
// backlog, so a plain TCP connection is enough for checkNet to answer 1.
TEST_F(DesktopJavaHostTest, TheNetworkIsThereWhenTheGameServerAnswers) {
    LoopbackListener server;
    ASSERT_NE(server.port(), 0);
    settings.serverAddress = "http://127.0.0.1:" + std::to_string(server.port()) + "/services/";
    makeHost();
    EXPECT_EQ(NativeUtils::checkNet(), 1);
    // The same host now asks a port that nobody listens on. Getting 0 here shows that the earlier
    // 1 was not remembered.
    server.close();
    EXPECT_EQ(NativeUtils::checkNet(), 0);

    settings.serverAddress = "";
    makeHost();
    EXPECT_EQ(NativeUtils::checkNet(), 0);
}

TEST_F(DesktopJavaHostTest, TheDeviceIdIsStableAndHidesTheMachineId) {
    writable.dir().write("machine-id-a", "0123456789abcdef0123456789abcdef\n");
    writable.dir().write("machine-id-b", "fedcba9876543210fedcba9876543210\n");
    const std::string a = stableDeviceId(writable.dir().file("machine-id-a"), writable.path());
    // The id is 32 lowercase hex digits, the same shape as the machine id it comes from, so the
    // inequality below is what shows that the raw id is not handed out.
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, "0123456789abcdef0123456789abcdef");
    // Repeating the call with file a gives the same id, and file b gives another, so the result
    // follows the file's content and not the moment of the call.
    EXPECT_EQ(stableDeviceId(writable.dir().file("machine-id-a"), writable.path()), a);
    EXPECT_NE(stableDeviceId(writable.dir().file("machine-id-b"), writable.path()), a);

    // Without a machine id: one random id, kept in the writable folder.
    const std::string kept = stableDeviceId(writable.dir().file("none"), writable.path());
    EXPECT_EQ(kept.size(), 32u);
    EXPECT_EQ(stableDeviceId(writable.dir().file("none"), writable.path()), kept);
    // "damaged" has 7 characters where 32 are expected. A stored id of the wrong shape is replaced
    // by a new one instead of being returned.
    writable.dir().write("device_id", "damaged");
    const std::string remade = stableDeviceId(writable.dir().file("none"), writable.path());
    EXPECT_EQ(remade.size(), 32u);
    EXPECT_NE(remade, "damaged");

    // The host answers GetIemi with it.
    settings.machineIdPath = writable.dir().file("machine-id-a");
    makeHost();
    EXPECT_EQ(NativeUtils::getImei(), a);
}

TEST_F(DesktopJavaHostTest, ToastsShowOverTheSceneOneAtATimeAndGo) {
    makeHost();
    NativeUtils::showToast("头像上传失败>_<!!!");
    // The overlay is found by its tag in the running scene. The cast gives null both when no such
    // child exists and when the child has another type, so one assertion covers both.
    auto* toast = dynamic_cast<ToastOverlay*>(scene->getChildByTag(ToastOverlay::TAG));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getText(), "头像上传失败>_<!!!");
    EXPECT_EQ(toast->getLocalZOrder(), ToastOverlay::Z_ORDER);

    seconds(1.0f);
    NativeUtils::showAlert("Title", "Text");
    // A frame runs before the children are counted, so the scene is looked at after an update and
    // not in the middle of the change.
    step(1);
    int toasts = 0;
    // Counting every child with the tag is needed because getChildByTag would return one overlay
    // and hide a second one stacked beside it.
    for (engine::Node* child : scene->getChildren()) toasts += child->getTag() == ToastOverlay::TAG;
    EXPECT_EQ(toasts, 1);
    // The overlay is looked up again because the earlier pointer may belong to a toast that the
    // alert has replaced.
    toast = dynamic_cast<ToastOverlay*>(scene->getChildByTag(ToastOverlay::TAG));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getText(), "Title\nText");

    // The wait covers the full display time and the fade, plus a tenth of a second so that frame
    // rounding can't leave the overlay alive at the check.
    seconds(ToastOverlay::SHOW_SECONDS + ToastOverlay::FADE_SECONDS + 0.1f);
    EXPECT_EQ(scene->getChildByTag(ToastOverlay::TAG), nullptr);

    director()->reset(); // no running scene: only the log line
    engine::ScopedLogCapture log;
    NativeUtils::showToast("nobody sees this");
    EXPECT_TRUE(log.contains("toast: nobody sees this"));
}

TEST_F(DesktopJavaHostTest, AlarmsAndFeedbackAreLogged) {
    makeHost();
    engine::ScopedLogCapture log;
    NativeUtils::delAlarm();
    NativeUtils::addAlarm("Mia", 1);
    NativeUtils::onResultFeedback(true);
    NativeUtils::onResultFeedback(false);
    NativeUtils::shareHandle(3, 4);
    // The whole log is compared, so an extra line or a changed order fails too. delAlarm() without
    // an id accounts for the first three lines, one each for alarms 1, 2 and 3.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "desktop host: alarm 1 cleared", "desktop host: alarm 2 cleared",
                               "desktop host: alarm 3 cleared", "desktop host: alarm 1 set for \"Mia\"",
                               "desktop host: feedback sent", "desktop host: feedback not sent",
                               "desktop host: OnShareHandle(3, 4)"}));
}

TEST_F(DesktopJavaHostTest, AnalyticsBecomeJsonLines) {
    // The clock is fixed before the host is made, so each event carries a known time. The half
    // second is exact in a double and shows that the time isn't cut to whole seconds.
    engine::ScopedManualClock clock(1'700'000'000.5);
    makeHost();
    UmengUtil::ClickEvent();
    UmengUtil::GameOverEvent(345);
    UmengUtil::BonusCoinEvent(1, 1, nullptr, 1);
    UmengUtil::BonusCoinEvent(3, 5, "bomb \"big\"\n", 2);
    UmengUtil::BonusCoinEvent(4, 1, nullptr, 1); // reports nothing

    std::ifstream file(settings.analyticsPath);
    std::vector<rapidjson::Document> lines;
    // Each line is parsed as a document of its own. The item name with quotes and a line break
    // therefore has to be escaped by the writer: a raw line break would split the record and fail
    // the parse.
    for (std::string line; std::getline(file, line);) {
        lines.emplace_back();
        lines.back().Parse(line.c_str());
        ASSERT_FALSE(lines.back().HasParseError()) << line;
    }
    // Five events were sent and four lines are expected, because the last call writes none.
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& line : lines) EXPECT_DOUBLE_EQ(line["time"].GetDouble(), 1'700'000'000.5);
    EXPECT_STREQ(lines[0]["type"].GetString(), "event");
    EXPECT_STREQ(lines[0]["id"].GetString(), "Click");
    EXPECT_TRUE(lines[0]["label"].IsNull());
    EXPECT_STREQ(lines[1]["id"].GetString(), "GameOver");
    EXPECT_STREQ(lines[1]["label"].GetString(), "345");
    EXPECT_STREQ(lines[2]["type"].GetString(), "bonus");
    EXPECT_DOUBLE_EQ(lines[2]["coin"].GetDouble(), 1.0);
    EXPECT_EQ(lines[2]["source"].GetInt(), 1);
    // The arguments 3, 5, the item and 2 come back as source 3, price 5, the item's text unchanged
    // and amount 2. The bonus without an item above has a coin field instead.
    EXPECT_STREQ(lines[3]["item"].GetString(), "bomb \"big\"\n");
    EXPECT_EQ(lines[3]["amount"].GetInt(), 2);
    EXPECT_DOUBLE_EQ(lines[3]["price"].GetDouble(), 5.0);
    EXPECT_EQ(lines[3]["source"].GetInt(), 3);
}
} // namespace
