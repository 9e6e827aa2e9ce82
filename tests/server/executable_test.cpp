// The stackfall-server program as the client's integration tests use it: started with
// "--port 0", it names its port on one line of standard output, serves, and ends with exit
// status 0 on SIGTERM or SIGINT.

#include "AttackCrowd.h"
#include "ChildProcess.h"
#include "GameClient.h"
#include "server/store/SqliteConnection.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare this; posix_spawn() needs it to pass on our
// environment.
extern char** environ;

namespace {

// The server program run as a child process; killed and reaped when the object dies.
class ServerProcess : public servertest::ChildProcess {
public:
    // Ranked at once, as before verified scores.
    explicit ServerProcess(const std::string& database)
        : ChildProcess({STACKFALL_SERVER_PATH, "--port", "0", "--db", database, "--verify-scores", "off"}) {}
    // The first line of standard output, waiting up to ten seconds; empty when none came.
    std::string firstLine() { return nextLine(); }
};

int portOf(const std::string& line) {
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) return -1;
    return std::stoi(line.substr(prefix.size()));
}

} // namespace

TEST(ServerExecutableTest, NamesItsPortServesAndStopsCleanlyKeepingItsData) {
    testsupport::TempDir dir("gameserver-exe-");
    std::string database = dir.file("game.db");
    int uid = 0;
    // Both rounds use the same database file. The first creates the guest and a score and ends
    // with SIGTERM; the second finds them again and ends with SIGINT, so each signal is tested
    // along with the data it must leave intact.
    for (int signal : {SIGTERM, SIGINT}) {
        ServerProcess server(database);
        std::string line = server.firstLine();
        int port = portOf(line);
        ASSERT_GT(port, 0) << "first line: " << line;
        servertest::GameClient phone(port, "phone-1");
        if (uid == 0) {
            uid = phone.newGuest("Exe");
            ASSERT_GT(uid, 0);
            ASSERT_EQ(phone.uploadScore(uid, 1, 77).errcode(), 0);
        } else {
            auto rows = phone.rankPage(1, 1, 50);
            ASSERT_EQ(rows.errcode(), 0);
            EXPECT_EQ((*rows.statusMember())[0]["uuid"].GetInt(), uid) << "kept over the restart";
        }
        // Tried while the first server still holds the database. The second must print nothing and
        // exit with 1, and the first must still stop normally afterwards.
        if (signal == SIGTERM) {
            ServerProcess second(database);
            EXPECT_EQ(second.firstLine(), "") << "a second server on the same database";
            EXPECT_EQ(second.exitStatus(), 1);
        }
        EXPECT_EQ(server.stopWith(signal), 0);
    }
}

// SIGKILL cannot be caught, so no shutdown code gets to write anything. Scores found after the
// restart must therefore have been stored by the time each upload was answered.
TEST(ServerExecutableTest, AnAnsweredUploadSurvivesTheServerBeingKilledAtOnce) {
    testsupport::TempDir dir("gameserver-exe-");
    std::string database = dir.file("game.db");
    int uid = 0;
    {
        ServerProcess server(database);
        int port = portOf(server.firstLine());
        ASSERT_GT(port, 0);
        servertest::GameClient phone(port, "phone-1");
        uid = phone.newGuest("Kay");
        ASSERT_GT(uid, 0);
        for (int level = 1; level <= 20; ++level)
            ASSERT_EQ(phone.uploadScore(uid, level, 1000 + level).errcode(), 0);
        // A process ended by a signal has no exit status, which exitStatus() reports as -1.
        EXPECT_EQ(server.stopWith(SIGKILL), -1) << "killed, not stopped";
    }
    ServerProcess restarted(database);
    int port = portOf(restarted.firstLine());
    ASSERT_GT(port, 0);
    servertest::GameClient phone(port, "phone-1");
    // The new client has no cookies, and the score request below carries no uid, so this login has
    // to establish the player first.
    ASSERT_EQ(phone.guestLogin("Kay", uid).errcode(), 0);
    servertest::HttpAnswer scores =
        phone.action("getscore27.action", {{"ptcode", servertest::kProductCode}});
    ASSERT_EQ(scores.errcode(), 0);
    // The list is indexed from 0 by level: level 1 is entry 0 with 1001, level 20 is entry 19 with
    // 1020.
    for (int level = 1; level <= 20; ++level)
        EXPECT_EQ((*scores.statusMember())[level - 1].GetInt64(), 1000 + level) << level;
}

TEST(ServerExecutableTest, RefusesABadCommandLineAndAnUnusableDatabase) {
    testsupport::TempDir dir("gameserver-exe-");
    // A SQLite database begins with a fixed header, so a file full of "x" exists and can be read
    // but is not accepted as one.
    dir.write("not-a-database.db", std::string(4096, 'x'));
    {
        // The inner block closes this connection before the server opens the file. The file is a
        // valid database that differs only in its version number.
        auto newer = gameserver::SqliteConnection::open(dir.file("newer.db"), true);
        ASSERT_TRUE(newer && newer->execute("PRAGMA user_version=99"));
    }
    // The cases are a port above 65535, an unknown option, an option without its value, a folder
    // that does not exist, and the two files prepared above.
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{"--port", "70000"},
          {"--bogus", "1"},
          {"--port"},
          {"--db", dir.path() + "missing-folder/x.db", "--port", "0"},
          {"--db", dir.file("not-a-database.db"), "--port", "0"},
          {"--db", dir.file("newer.db"), "--port", "0"}}) {
        std::vector<char*> argv = {const_cast<char*>(STACKFALL_SERVER_PATH)};
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Demands a normal exit with a nonzero status, so a crash does not count as a refusal. The
        // last argument is printed to show which case failed.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << arguments.back();
    }
}

TEST(ServerExecutableTest, SigtermWithAttackersConnectedDrainsAndExitsZero) {
    testsupport::TempDir dir("gameserver-exe-");
    ServerProcess server(dir.file("game.db"));
    int port = portOf(server.firstLine());
    ASSERT_GT(port, 0);
    servertest::GameClient phone(port, "phone-1");
    ASSERT_GT(phone.newGuest("Last"), 0);
    // Idle connections and header tricklers that would hold a thread-per-connection server.
    servertest::AttackCrowd idle(port, servertest::Attack::IdleReopened, 50, 16);
    servertest::AttackCrowd trickling(port, servertest::Attack::HeaderTrickle, 50, 16);
    for (int i = 0; i < 400 && (idle.opened() < 50 || trickling.opened() < 50); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server.stopWith(SIGTERM), 0);
}
