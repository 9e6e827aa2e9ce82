// Several server processes on one PostgreSQL and one Redis: logins honoured by any process,
// uploads seen by every process at once, ties broken the same way, no answered upload lost
// when a process is killed, Redis emptied and refilled from the database, versioned layouts.
// These start their own PostgreSQL and Redis (whatever backend the rest of the suite uses).

#include "BackendServices.h"
#include "GameClient.h"
#include "RawConnection.h"
#include "ServerFixture.h"

#include "server/app/GameServer.h"
#include "server/http/FrontMetrics.h"
#include "server/store/PostgresStore.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <fstream>
#include <csignal>
#include <cstdio>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace servertest {
namespace {

class SharedBackendsTest : public ::testing::Test {
protected:
    void SetUp() override {
        services = BackendServices::shared();
        ASSERT_NE(services, nullptr) << BackendServices::lastError();
        database = services->freshDatabase();
        ranks = services->freshRanks();
    }

    std::unique_ptr<gameserver::GameServer> startProcess() {
        gameserver::ServerConfig config;
        config.databasePath = database;
        config.ranksUrl = ranks;
        config.threads = 4;
        // These phones upload as fast as they can; the limits meant for real phones stay out.
        config.settings.rateLimits = gameserver::RateLimitSettings::none();
        auto server = gameserver::GameServer::open(config);
        if (server) server->start();
        return server;
    }

    BackendServices* services = nullptr;
    std::string database;
    std::string ranks;
};

TEST_F(SharedBackendsTest, TwoProcessesServeTheSamePlayers) {
    auto first = startProcess();
    auto second = startProcess();
    ASSERT_TRUE(first && second);

    GameClient phoneOnFirst(first->port(), "phone-a");
    const int uid = phoneOnFirst.newGuest("Ann");
    ASSERT_GT(uid, 0);
    // The session made by the first process is honoured by the second: sessions live in the
    // database.
    GameClient samePhoneOnSecond(second->port(), "phone-a");
    samePhoneOnSecond.useSessionToken(phoneOnFirst.sessionToken());
    ASSERT_EQ(samePhoneOnSecond.uploadScore(uid, 1, 700).errcode(), 0);

    GameClient other(first->port(), "phone-b");
    const int rival = other.newGuest("Bob");
    ASSERT_EQ(other.uploadScore(rival, 1, 700).errcode(), 0) << "the same score, later";

    // Both processes show both uploads at once, the earlier equal score first.
    for (auto* server : {first.get(), second.get()}) {
        GameClient reader(server->port(), "reader");
        EXPECT_EQ(rankRows(reader.rankPage(1, 1, 50)),
                  (std::vector<RankRow>{{uid, 700, 1}, {rival, 700, 2}}));
        EXPECT_EQ((*reader.playerRank(1, rival).statusMember())["sort"].GetInt64(), 2);
    }
    // A device that did not make the account is refused by either process.
    GameClient stranger(second->port(), "phone-z");
    EXPECT_EQ(stranger.guestLogin("Ann", uid).errcode(), 3);
}

TEST_F(SharedBackendsTest, RedisEmptiedAndRestartedIsRefilledFromTheDatabase) {
    std::vector<RankRow> before;
    {
        auto server = startProcess();
        ASSERT_TRUE(server);
        for (int i = 0; i < 6; ++i) {
            GameClient phone(server->port(), "phone-" + std::to_string(i));
            const int uid = phone.newGuest("P" + std::to_string(i));
            ASSERT_EQ(phone.uploadScore(uid, 1, 100 * (i % 3)).errcode(), 0);
        }
        GameClient reader(server->port(), "reader");
        before = rankRows(reader.rankPage(1, 1, 50));
        ASSERT_EQ(before.size(), 6u);
    }
    ASSERT_TRUE(services->restartRedisEmpty());
    auto server = startProcess();
    ASSERT_TRUE(server);
    GameClient reader(server->port(), "reader");
    EXPECT_EQ(rankRows(reader.rankPage(1, 1, 50)), before);
}

// Redis emptied while two processes serve: a board read before the refill answers "try later"
// (never an empty or partial board), an upload meanwhile is kept or answered "try later", and
// the boards come back whole from the database, that upload in its place, on both processes.
TEST_F(SharedBackendsTest, RedisEmptiedUnderRunningServersAnswersTryLaterThenTheWholeBoards) {
    auto first = startProcess();
    auto second = startProcess();
    ASSERT_TRUE(first && second);
    // A big board of other players, read first by the refill, keeps the boards below
    // incomplete long enough for reads to meet them so.
    PGconn* db = PQconnectdb(database.c_str());
    PGresult* bulk = PQexec(db, "INSERT INTO level_scores(uid, level, score, stamp) "
                                "SELECT 1000000 + n, 3, n, n FROM generate_series(1, 200000) AS n");
    EXPECT_EQ(PQresultStatus(bulk), PGRES_COMMAND_OK) << PQerrorMessage(db);
    PQclear(bulk);
    PQfinish(db);
    constexpr int kPhones = 6;
    std::vector<std::unique_ptr<GameClient>> phones;
    std::vector<int> uids;
    for (int i = 0; i < kPhones; ++i) {
        phones.push_back(std::make_unique<GameClient>((i % 2 ? second : first)->port(), "refill-" + std::to_string(i)));
        uids.push_back(phones.back()->newGuest("R" + std::to_string(i)));
        ASSERT_GT(uids.back(), 0);
        ASSERT_EQ(phones.back()->uploadScore(uids.back(), 1, 100 * (i + 1)).errcode(), 0);
        ASSERT_EQ(phones.back()->uploadScore(uids.back(), 2, 50 * (kPhones - i)).errcode(), 0);
    }
    GameClient readerOfFirst(first->port(), "reader-1");
    const std::vector<RankRow> secondBoard = rankRows(readerOfFirst.rankPage(2, 1, 50));
    ASSERT_EQ(secondBoard.size(), static_cast<size_t>(kPhones));

    ASSERT_TRUE(services->restartRedisEmpty());
    const HttpAnswer early = readerOfFirst.rankPage(1, 1, 50);
    EXPECT_EQ(early.errcode(), 8) << "the first read finds the boards empty: " << early.body;
    // The weakest player of board 1 becomes its best while the boards are refilled.
    const HttpAnswer upload = phones[0]->uploadScore(uids[0], 1, 1000);
    ASSERT_TRUE(upload.errcode() == 0 || upload.errcode() == 8) << upload.body;
    if (upload.errcode() == 0) {
        EXPECT_EQ((*upload.statusMember())["sort"].GetInt64(), 1) << upload.body;
    }

    std::vector<RankRow> firstBoard = {{uids[0], 1000, 1}};
    for (int i = kPhones - 1; i >= 1; --i)
        firstBoard.push_back({uids[static_cast<size_t>(i)], 100LL * (i + 1), static_cast<long long>(kPhones - i + 1)});
    GameClient readerOfSecond(second->port(), "reader-2");
    int partial = 0;
    int tryLater = 0;
    bool whole = false;
    // Until both processes serve both boards whole (a bounded number of reads): every answer
    // is the whole board or "try later".
    for (int round = 0; round < 300 && !whole; ++round) {
        whole = true;
        for (GameClient* reader : {&readerOfFirst, &readerOfSecond}) {
            for (const auto& [level, board] : {std::pair{1, firstBoard}, std::pair{2, secondBoard}}) {
                const HttpAnswer page = reader->rankPage(level, 1, 50);
                if (page.errcode() == 8) {
                    ++tryLater;
                    whole = false;
                } else if (page.errcode() != 0 || rankRows(page) != board) {
                    ++partial;
                    whole = false;
                }
            }
        }
        if (!whole) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(whole) << "the boards did not come back";
    EXPECT_EQ(partial, 0) << "a board was answered incomplete or wrong";
    EXPECT_GT(tryLater, 0) << "reads met the boards while they were refilled";
    const auto standing = readerOfSecond.playerRank(1, uids[0]);
    ASSERT_EQ(standing.errcode(), 0) << standing.body;
    EXPECT_EQ((*standing.statusMember())["sort"].GetInt64(), 1);
    EXPECT_EQ((*standing.statusMember())["score"].GetInt64(), 1000);
}

// A process killed while it takes uploads loses none that it had answered: each answer comes
// after the database commit.
TEST_F(SharedBackendsTest, AKilledProcessLosesNoAnsweredUpload) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        execl(STACKFALL_SERVER_PATH, STACKFALL_SERVER_PATH, "--port", "0", "--db", database.c_str(),
              "--ranks", ranks.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    char line[128] = {};
    FILE* out = fdopen(pipeFds[0], "r");
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    int port = 0;
    ASSERT_EQ(std::sscanf(line, "listening on 127.0.0.1:%d", &port), 1) << line;

    constexpr int kPhones = 8;
    std::vector<int> uids(kPhones);
    std::vector<std::unique_ptr<GameClient>> phones;
    for (int i = 0; i < kPhones; ++i) {
        phones.push_back(std::make_unique<GameClient>(port, "kill-" + std::to_string(i)));
        uids[static_cast<size_t>(i)] = phones.back()->newGuest("K" + std::to_string(i));
        ASSERT_GT(uids[static_cast<size_t>(i)], 0);
    }
    std::vector<std::atomic<long long>> answered(kPhones);
    std::atomic<bool> go{true};
    // The uploads in flight when the process dies fail, as they must; those failures are the
    // point of the test, not failures of it.
    testing::TestPartResultArray expectedFailures;
    {
        testing::ScopedFakeTestPartResultReporter quiet(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &expectedFailures);
        std::vector<std::thread> uploaders;
        for (int i = 0; i < kPhones; ++i) {
            uploaders.emplace_back([&, i] {
                for (long long score = 1; go.load(); ++score) {
                    if (phones[static_cast<size_t>(i)]
                            ->uploadScore(uids[static_cast<size_t>(i)], 1, score)
                            .errcode() != 0)
                        break;
                    answered[static_cast<size_t>(i)] = score;
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        go = false;
        for (auto& uploader : uploaders)
            uploader.join();
    }
    fclose(out);
    EXPECT_LE(expectedFailures.size(), kPhones) << "at most one failed upload per phone";

    auto server = startProcess();
    ASSERT_TRUE(server);
    GameClient reader(server->port(), "reader");
    for (int i = 0; i < kPhones; ++i) {
        const auto standing = reader.playerRank(1, uids[static_cast<size_t>(i)]);
        ASSERT_EQ(standing.errcode(), 0);
        EXPECT_GE((*standing.statusMember())["score"].GetInt64(),
                  answered[static_cast<size_t>(i)].load())
            << "phone " << i << " was told its score was kept";
        EXPECT_GT(answered[static_cast<size_t>(i)].load(), 0);
    }
}

// PostgreSQL restarted and Redis stopped and started while phones upload: every answer is
// either the upload kept and ranked (errcode 0, with the score just sent) or "try later"
// (errcode 8); never "log in again" (6), which would send the player back to the login. After
// it all, every answered score is held and ranked.
TEST_F(SharedBackendsTest, AnOutageOfTheDatabaseOrTheBoardsIsTryLaterNeverAWrongAnswer) {
    auto server = startProcess();
    ASSERT_TRUE(server);
    constexpr int kPhones = 6;
    std::vector<std::unique_ptr<GameClient>> phones;
    std::vector<int> uids;
    for (int i = 0; i < kPhones; ++i) {
        phones.push_back(std::make_unique<GameClient>(server->port(), "outage-" + std::to_string(i)));
        uids.push_back(phones.back()->newGuest("O" + std::to_string(i)));
        ASSERT_GT(uids.back(), 0);
    }
    std::vector<std::atomic<long long>> answered(kPhones);
    std::vector<std::atomic<int>> tryLater(kPhones);
    std::vector<std::atomic<int>> wrong(kPhones);
    std::vector<std::atomic<int>> lastWrongCode(kPhones);
    std::atomic<bool> go{true};
    std::vector<std::thread> uploaders;
    for (int i = 0; i < kPhones; ++i) {
        uploaders.emplace_back([&, i] {
            const size_t at = static_cast<size_t>(i);
            for (long long score = 1; go.load(); ++score) {
                const HttpAnswer answer = phones[at]->uploadScore(uids[at], 1, score);
                if (answer.errcode() == 8) {
                    ++tryLater[at];
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    continue;
                }
                const rapidjson::Value* status = answer.statusMember();
                if (answer.errcode() != 0 || status == nullptr || (*status)["score"].GetInt64() != score ||
                    (*status)["sort"].GetInt64() < 1) {
                    ++wrong[at];
                    lastWrongCode[at] = answer.errcode();
                    continue;
                }
                answered[at] = score;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const bool postgresBack = services->restartPostgres();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const bool redisStopped = services->stopRedisKeepingData();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const bool redisBack = services->startRedisAgain();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    go = false;
    for (auto& uploader : uploaders) uploader.join();
    ASSERT_TRUE(postgresBack && redisStopped && redisBack);

    int refusals = 0;
    GameClient reader(server->port(), "reader");
    for (int i = 0; i < kPhones; ++i) {
        const size_t at = static_cast<size_t>(i);
        EXPECT_EQ(wrong[at].load(), 0) << "phone " << i << " got an answer that was neither kept nor try-later, errcode "
                                       << lastWrongCode[at].load();
        refusals += tryLater[at].load();
        const auto standing = reader.playerRank(1, uids[at]);
        ASSERT_EQ(standing.errcode(), 0) << standing.body;
        EXPECT_GE((*standing.statusMember())["score"].GetInt64(), answered[at].load()) << "phone " << i;
        EXPECT_GT(answered[at].load(), 0);
    }
    EXPECT_GT(refusals, 0) << "the outages were seen as try-later answers";
}

TEST_F(SharedBackendsTest, TheLayoutIsMigratedOnceAndANewerOneIsRefused) {
    ASSERT_TRUE(gameserver::PostgresStore::open(database, 2));
    ASSERT_TRUE(gameserver::PostgresStore::open(database, 2))
        << "a second start finds it up to date";
    PGconn* db = PQconnectdb(database.c_str());
    PGresult* versions = PQexec(db, "SELECT version FROM schema_migrations ORDER BY version");
    ASSERT_EQ(PQresultStatus(versions), PGRES_TUPLES_OK);
    EXPECT_EQ(PQntuples(versions), gameserver::PostgresStore::kSchemaVersion) << "each migration once";
    PQclear(versions);
    PQclear(PQexec(db, "INSERT INTO schema_migrations(version) VALUES(99)"));
    PQfinish(db);
    EXPECT_FALSE(gameserver::PostgresStore::open(database, 1)) << "a layout from a newer server";
}

} // namespace
} // namespace servertest

namespace servertest {
namespace {

class BehindNginxTest : public SharedBackendsTest {
protected:
    std::unique_ptr<gameserver::GameServer> startBehindProxy(const std::string& accessLog) {
        gameserver::ServerConfig config;
        config.databasePath = database;
        config.ranksUrl = ranks;
        config.threads = 4;
        config.front.limits.trustedProxy = kProxyAddress;
        config.front.accessLogPath = logs.file(accessLog);
        auto server = gameserver::GameServer::open(config);
        if (server) server->start();
        return server;
    }
    std::vector<std::string> clientsLogged(gameserver::GameServer& server, const std::string& accessLog) {
        server.front().flushAccessLog();
        std::vector<std::string> clients;
        std::ifstream lines(logs.file(accessLog));
        for (std::string line; std::getline(lines, line);) {
            rapidjson::Document json;
            json.Parse(line.c_str());
            if (json.IsObject()) clients.push_back(json["client"].GetString());
        }
        return clients;
    }
    static constexpr const char* kProxyAddress = "127.0.0.3";
    testsupport::TempDir logs{"gameserver-logs-"};
};

} // namespace

TEST_F(BehindNginxTest, TwoProcessesServeThroughTheDeployedProxyWhichAloneNamesTheClient) {
    auto first = startBehindProxy("first.log");
    auto second = startBehindProxy("second.log");
    ASSERT_TRUE(first && second);
    const int proxy = services->startNginx({first->port(), second->port()}, kProxyAddress);
    ASSERT_GT(proxy, 0) << BackendServices::lastError();

    GameClient phone(proxy, "phone-a");
    const int uid = phone.newGuest("Ann");
    ASSERT_GT(uid, 0);
    for (int level = 1; level <= 20; ++level)
        EXPECT_EQ(phone.uploadScore(uid, level, 100 + level).errcode(), 0) << level;
    HttpAnswer rank = phone.playerRank(20, uid);
    ASSERT_EQ(rank.errcode(), 0) << rank.body;
    EXPECT_EQ((*rank.statusMember())["score"].GetInt64(), 120);
    // nginx keeps its connections to the processes open between requests.
    EXPECT_GT(first->front().metrics().openConnections() + second->front().metrics().openConnections(), 0);

    // A player's own forwarded-for header is replaced by the proxy; a client that reaches a
    // process directly is not believed at all.
    const std::string lie = "GET /services/picture/1 HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: 6.6.6.6\r\n"
                            "Connection: close\r\n\r\n";
    for (int port : {proxy, first->port()}) {
        RawConnection liar(port, "127.0.0.1");
        ASSERT_TRUE(liar.send(lie));
        EXPECT_EQ(liar.readUntilClosed(5000).substr(0, 12), "HTTP/1.1 404");
    }
    services->stopNginx();

    std::vector<std::string> clients = clientsLogged(*first, "first.log");
    const std::vector<std::string> onSecond = clientsLogged(*second, "second.log");
    EXPECT_FALSE(clients.empty());
    EXPECT_FALSE(onSecond.empty()) << "both processes take requests";
    clients.insert(clients.end(), onSecond.begin(), onSecond.end());
    EXPECT_EQ(clients.size(), 1u + 20 + 1 + 2);
    for (const std::string& client : clients) EXPECT_EQ(client, "127.0.0.1") << "never the proxy's, never the lie";
}

} // namespace servertest
