// The desktop game's command line and its local server.
#include "LocalServer.h"
#include "PortListener.h"
#include "Options.h"

#include "support/TempDir.h"

#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using desktop::parseOptions;

// Puts the program name in slot 0, so the options under test start at slot 1 as they do in main.
// The vector is taken by value, so the insert leaves the caller's list unchanged, and the table of
// bad rows below can still print its own first argument.
desktop::ParseResult parse(std::vector<const char*> args) {
    args.insert(args.begin(), "stackfall");
    return parseOptions(static_cast<int>(args.size()), args.data());
}

TEST(DesktopOptions, ReadsEveryOption) {
    desktop::ParseResult result = parse({"--scale", "1.5", "--writable", "/tmp/x", "--server",
                                         "http://127.0.0.1:9000/services", "--seed", "42", "--record", "game.replay"});
    // Asserted rather than expected, because the lines below dereference the options, which are
    // empty after a failed parse.
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_FLOAT_EQ(result.options->scale, 1.5f);
    EXPECT_EQ(result.options->writableDir, "/tmp/x");
    EXPECT_EQ(result.options->serverUrl, "http://127.0.0.1:9000/services/"); // the base URL ends with '/'
    EXPECT_EQ(result.options->seed, 42);
    EXPECT_EQ(result.options->recordFile, "game.replay");

    result = parse({"--headless", "--autoplay", "30", "--shots", "out"});
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_TRUE(result.options->headless);
    EXPECT_DOUBLE_EQ(result.options->autoplaySeconds, 30.0);
    EXPECT_EQ(result.options->shotsDir, "out");
}

TEST(DesktopOptions, RefusesWhatCannotWork) {
    const std::vector<std::vector<const char*>> bad = {
        {"--scale"},
        {"--scale", "big"},
        {"--scale", "0"},
        {"--seed", "-1"},
        {"--seed", "12x"},
        {"--server", "ftp://somewhere"},
        {"--record", "a", "--replay", "b"},
        {"--autoplay", "10"}, // needs --headless
        {"--headless"},       // nobody would play
        {"--headless", "--replay", "r", "--autoplay", "5"},
        {"--headless", "--autoplay", "nan"}, // not a number, though strtod reads one
        {"--headless", "--autoplay", "inf"},
        {"--scale", "nan"},
        {"--fullscreen"},
    };
    for (const auto& args : bad) {
        desktop::ParseResult result = parse(args);
        EXPECT_FALSE(result.options) << args.front();
        EXPECT_FALSE(result.error.empty()) << args.front();
    }
    EXPECT_TRUE(parse({"--help"}).options->help);
}

TEST(DesktopOptions, TheUsageNamesThePlayerFolderThePlayerDataReallyLivesIn) {
    const std::string usage = desktop::usageText("stackfall");
    EXPECT_NE(usage.find("~/.local/share/brickshooter"), std::string::npos) << usage;
}

TEST(DesktopOptions, TheLanguageIsALocaleNameTheGameKnowsOrTheDesktopsLocale) {
    struct Case {
        std::vector<const char*> args;
        bool accepted;
        std::optional<engine::LanguageType> language; // what start-up sets; none follows the locale
    };
    const Case cases[] = {
        {{}, true, std::nullopt},
        {{"--language", "en"}, true, engine::LanguageType::ENGLISH},
        {{"--language", "zh"}, true, engine::LanguageType::CHINESE},
        {{"--language", "zh_CN.UTF-8"}, true, engine::LanguageType::CHINESE},
        {{"--language"}, false, std::nullopt},
        {{"--language", ""}, false, std::nullopt},
        {{"--language", "z"}, false, std::nullopt},
        {{"--language", "xx_YY"}, false, std::nullopt},
        {{"--language", "klingon"}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "(no value)");
        desktop::ParseResult result = parse(c.args);
        ASSERT_EQ(result.options.has_value(), c.accepted) << result.error;
        if (!c.accepted) {
            EXPECT_NE(result.error.find("--language"), std::string::npos) << result.error;
            continue;
        }
        if (!c.language) {
            EXPECT_TRUE(result.options->language.empty());
            continue;
        }
        EXPECT_EQ(engine::Application::languageFromLocale(result.options->language), c.language);
    }
}

class LocalServerTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
};

TEST_F(LocalServerTest, FoundBesideTheGameStartedOnLoopbackAndStoppedWithTheGame) {
    // The stand-in server, installed beside a "game" in a folder of our own.
    const std::string game = dir.path().substr(0, dir.path().size() - 1);
    const std::string server = dir.file("stackfall-server");
    EXPECT_EQ(desktop::LocalServer::findProgram(game), "");
    ASSERT_EQ(symlink(FAKE_SERVER_PATH, server.c_str()), 0);
    EXPECT_EQ(desktop::LocalServer::findProgram(game), server);
    // No folder (the running program's could not be read) is no server, never one in the
    // current folder.
    EXPECT_EQ(desktop::LocalServer::findProgram(""), "");

    int port = 0;
    {
        desktop::LocalServer local;
        ASSERT_TRUE(local.start(server, dir.path()));
        port = local.port();
        EXPECT_GT(port, 0);
        EXPECT_TRUE(desktop::LocalServer::acceptsConnections(port));
        EXPECT_EQ(local.baseUrl(), "http://127.0.0.1:" + std::to_string(port) + "/services/");
        std::ifstream args(dir.file("stackfall-server.db"));
        std::stringstream text;
        text << args.rdbuf();
        EXPECT_EQ(text.str(), "--address\n127.0.0.1\n--port\n" + std::to_string(port) + "\n--db\n" +
                                  dir.file("stackfall-server.db") + "\n");
    }
    EXPECT_FALSE(desktop::LocalServer::acceptsConnections(port));
}

// A server is ready only once its own socket listens: a port taken by another program between
// the probe and the server's bind answers connections too, but not from the server.
TEST_F(LocalServerTest, OnlyTheListeningProcessItselfCountsAsListening) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int port = ntohs(address.sin_port);
    // Bound but not listening yet, as a server between its bind and its listen.
    EXPECT_EQ(desktop::processListensOn(getpid(), port), std::optional<bool>(false));
    ASSERT_EQ(listen(listener, 4), 0);
    EXPECT_EQ(desktop::processListensOn(getpid(), port), std::optional<bool>(true));
    // Another process (the one that started this test holds no copy of the socket) does not
    // listen there, though a connection to the port succeeds.
    EXPECT_EQ(desktop::processListensOn(getppid(), port), std::optional<bool>(false));
    EXPECT_TRUE(desktop::LocalServer::acceptsConnections(port));
    close(listener);
    EXPECT_EQ(desktop::processListensOn(getpid(), port), std::optional<bool>(false));
}

// A server that ends at start, as one does whose port another program took, is started again
// on another port.
TEST_F(LocalServerTest, AServerThatEndsAtStartIsTriedAgainOnAnotherPort) {
    const std::string script = dir.file("flaky-server");
    const std::string marker = dir.file("first-start");
    {
        std::ofstream out(script);
        out << "#!/bin/sh\n"
            << "if [ ! -e '" << marker << "' ]; then : > '" << marker << "'; exit 1; fi\n"
            << "exec '" << FAKE_SERVER_PATH << "' \"$@\"\n";
    }
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    desktop::LocalServer local;
    ASSERT_TRUE(local.start(script, dir.path(), 5.0));
    EXPECT_TRUE(local.isRunning());
    EXPECT_TRUE(desktop::LocalServer::acceptsConnections(local.port()));
    std::ifstream first(marker);
    EXPECT_TRUE(first.good()) << "the first start ended";
}

TEST_F(LocalServerTest, AProgramThatEndsAtOnceIsReportedAndNothingIsLeftRunning) {
    desktop::LocalServer local;
    EXPECT_FALSE(local.start("/bin/false", dir.path(), 1.0));
    EXPECT_FALSE(local.isRunning());
    // The same object is used again, so a failed start must leave it able to try another program.
    EXPECT_FALSE(local.start(dir.file("no-such-program"), dir.path(), 1.0));
    EXPECT_FALSE(local.isRunning());
}

} // namespace
