// The client's actions against a stand-in server on loopback: what each sends, the queue held
// back during a score upload, what a misbehaving server makes of an answer, and the network
// manager's request list, channels and downloads.
#include "RecordingServer.h"

#include "SNSFixture.h"
#include <algorithm>
#include <functional>

#include "engine/base/FileUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/resource/Image.h"
#include "manager/UserDataManager.h"
#include "net/HttpClient.h"
#include "net/NetworkManager.h"
#include "tavosns/SNSClientHost.h"
#include "tavosns/SNSSettings.h"
#include "manager/GameState.h"
#include "support/TempDir.h"

namespace {

// The action ids in the order the client sent them, from its request log.
std::vector<int> sentIds(const engine::ScopedLogCapture& log) {
    std::vector<int> ids;
    for (const std::string& line : log.lines()) {
        const size_t at = line.find("CHttpRequest =====");
        if (at == std::string::npos) continue;
        const size_t id = line.find("ID=", at);
        if (id != std::string::npos) ids.push_back(std::atoi(line.c_str() + id + 3));
    }
    return ids;
}

class ActionsTest : public SNSFixture {
protected:
    void SetUp() override {
        SNSFixture::SetUp();
        server.start();
        observe();
        sns()->InitSNS(CSNSSettings::getInstance().getProductCode(), false);
        // These tests read what was sent from the request log, which only test mode writes.
        sns()->setIsTest(true);
    }
    // Runs the main thread until every request has been handed over.
    void settle() {
        ASSERT_TRUE(nettest::pumpMainThread(
            [] { return CNetworkManager::getNewworkManager()->GetHttpRequestCount() == 0; }));
    }
    RecordingServer server;
};

// A guest login counts once the server has accepted it: while it is on its way no second one
// is sent, and once answered nothing more is sent.
TEST_F(ActionsTest, GuestLoginSendsEncodedValuesAndLogsInOnceAnswered) {
    engine::ScopedLogCapture log;
    sns()->ActionLogin29("A&uuid=1 b", 0);
    EXPECT_FALSE(sns()->getIsLogined());
    sns()->ActionLogin29("A&uuid=1 b", 0);
    settle();
    EXPECT_TRUE(sns()->getIsLogined());
    ASSERT_FALSE(server.requests().empty());
    const RecordedRequest login = server.requests()[0];
    EXPECT_EQ("logintest29.action", login.action);
    EXPECT_EQ("A&uuid=1 b", login.fields.at("username"));
    EXPECT_EQ("0", login.fields.at("uuid"));
    EXPECT_EQ(CSNSSettings::getInstance().getProductCode(), login.fields.at("ptcode"));
    EXPECT_EQ("2", login.fields.at("phoneType"));
    EXPECT_EQ("1000", login.fields.at("lcode"));
    EXPECT_FALSE(login.fields.at("imei").empty());
    EXPECT_TRUE(log.contains("logintest29.action"));
    // Already logged in: nothing more is sent (the answer asked for the scores, 25 and 16).
    sns()->ActionLogin29("Other", 0);
    settle();
    EXPECT_EQ((std::vector<int>{RA_LOGIN_GUEST, RA_GET_ENDLESS_SCORE, RA_GET_SCORE_27}),
              sentIds(log));
    EXPECT_EQ(3u, server.actions().size());
}

// A login the server refuses (another phone, busy), answers with garbage or never answers
// leaves the player logged out and free to log in again; no permanent lockout.
TEST_F(ActionsTest, ARefusedOrLostGuestLoginLeavesThePlayerFreeToLogInAgain) {
    struct Refusal {
        const char* what;
        std::string body;
        int status;
    };
    const std::vector<Refusal> refusals = {
        {"another phone", R"({"errcode":3})", 200},
        {"try later", R"({"errcode":9})", 200},
        {"store failed", R"({"errcode":8})", 200},
        {"garbage", "<html>portal</html>", 200},
        {"server error", "oops", 500},
    };
    for (const Refusal& refusal : refusals) {
        server.answer("logintest29.action", refusal.body, refusal.status);
        const size_t before = server.requests().size();
        sns()->ActionLogin29("Again Me", 77);
        settle();
        EXPECT_FALSE(sns()->getIsLogined()) << refusal.what;
        EXPECT_FALSE(sns()->isGuestLoginInFlight()) << refusal.what;
        EXPECT_EQ(before + 1, server.requests().size()) << refusal.what;
    }
    server.answer("logintest29.action", R"({"errcode":0,"status":{"uuid":78}})");
    sns()->ActionLogin29("Again Me", 0);
    settle();
    EXPECT_TRUE(sns()->getIsLogined());
    EXPECT_EQ(78, me()->uid);
}

TEST_F(ActionsTest, PasswordsNeverReachTheRequestLog) {
    engine::ScopedLogCapture log;
    sns()->ActionLogin("me@mail.example", " hunter2 ");
    sns()->ActionRegister("me@mail.example", "hunter3", 2);
    settle();
    EXPECT_FALSE(log.contains("hunter"));
    // Both threads run at once: find the login among what arrived.
    bool loginSeen = false;
    for (const RecordedRequest& request : server.requests()) {
        if (request.action != "logintest26.action") continue;
        loginSeen = true;
        EXPECT_EQ("hunter2", request.fields.at("passwd"));
    }
    EXPECT_TRUE(loginSeen);
}

// The device id is the guest account's only proof of ownership: neither the start-up lines,
// nor the request log, nor the logged answers show it, nor a session or its cookie.
TEST_F(ActionsTest, NoCredentialReachesTheLog) {
    const std::string deviceId = "device-7f3a9c1e55";
    CSNSSettings::getInstance().setDeviceId(deviceId);
    server.answer("logintest29.action",
                  R"({"errcode":0,"uuid":41,"session":"sess-0a1b2c","cookie":"JSESSIONID=c00k1e"})");
    engine::ScopedLogCapture log;
    EXPECT_EQ(deviceId, snsClientHost().getImei());
    sns()->ActionLogin29("Logged Name", 0);
    settle();
    ASSERT_FALSE(server.requests().empty());
    EXPECT_EQ(deviceId, server.requests()[0].fields.at("imei"));
    EXPECT_TRUE(log.contains("imei=***"));
    for (const char* secret : {"device-7f3a9c1e55", "sess-0a1b2c", "c00k1e"})
        EXPECT_FALSE(log.contains(secret)) << secret;
}

TEST(ClientDefaultsTest, TestModeIsOffOutsideTests) {
    testsupport::ScopedWritableDir writable;
    GameState::get().reset();
    EXPECT_FALSE(CSNSManager::GetInstance()->getIsTest());
    GameState::get().reset();
}

// A failed score upload is never dropped until the next start: it goes again once an answer
// shows the network is back and its back-off wait (5 s, then 10 s, ...) is over, or at once
// when the board opens; an answered upload is forgotten.
TEST_F(ActionsTest, AFailedScoreUploadIsSentAgainWithABackOffUntilAnswered) {
    engine::ScopedManualClock clock;
    server.answer("logintest29.action", R"({"errcode":0,"status":{"uuid":5}})");
    sns()->ActionLogin29("Retry Me", 0);
    settle();
    ASSERT_TRUE(sns()->getIsLogined());
    auto uploads = [&] {
        int count = 0;
        for (const RecordedRequest& request : server.requests()) {
            if (request.action != "uploadscore28.action") continue;
            EXPECT_EQ("900", request.fields.at("score"));
            ++count;
        }
        return count;
    };
    auto answerSomethingElse = [&] {
        sns()->ActionUploadModal(1);
        settle();
    };
    for (const char* failure : {R"({"errcode":9})", "<html>down</html>"}) {
        server.answer("uploadscore28.action", failure);
        const int before = uploads();
        sns()->ActionUploadScore(1, 900);
        settle();
        EXPECT_EQ(before + 1, uploads()) << failure;
        EXPECT_TRUE(sns()->GetUploadRetry().hasWaiting()) << failure;
        clock->advance(4.0);
        answerSomethingElse();
        EXPECT_EQ(before + 1, uploads()) << "still waiting its 5 s";
        clock->advance(2.0);
        answerSomethingElse();
        EXPECT_EQ(before + 2, uploads()) << "the network answered after the wait";
        clock->advance(6.0);
        answerSomethingElse();
        EXPECT_EQ(before + 2, uploads()) << "the second wait is 10 s";
        sns()->RetryFailedUploads(true);
        settle();
        EXPECT_EQ(before + 3, uploads()) << "opening the board sends it at once";
        server.answer("uploadscore28.action", R"({"errcode":0})");
        sns()->RetryFailedUploads(true);
        settle();
        EXPECT_EQ(before + 4, uploads());
        EXPECT_FALSE(sns()->GetUploadRetry().hasWaiting()) << "answered: forgotten";
        clock->advance(400.0);
        answerSomethingElse();
        sns()->RetryFailedUploads(true);
        settle();
        EXPECT_EQ(before + 4, uploads());
    }
}

TEST(UploadRetryTest, EachFailureDoublesTheWaitUpToFiveMinutes) {
    const std::vector<std::pair<int, double>> waits = {{1, 5.0}, {2, 10.0}, {3, 20.0}, {6, 160.0}, {7, 300.0}, {40, 300.0}};
    for (const auto& [failures, seconds] : waits) EXPECT_DOUBLE_EQ(seconds, CSNSUploadRetry::waitAfter(failures)) << failures;
}

TEST_F(ActionsTest, ScoreUploadNeedsALoginAndHoldsBackRankQueriesUntilAnswered) {
    sns()->ActionUploadScore(1, 500);
    EXPECT_EQ(CSNSManager::UPLOAD_IDLE, sns()->getUploadStatus());
    EXPECT_EQ(0u, CNetworkManager::getNewworkManager()->GetHttpRequestCount());

    sns()->setIsLogined(true);
    me()->uid = 9;
    server.delay("uploadscore28.action", 300);
    sns()->ActionUploadScore(1, 500);
    EXPECT_EQ(CSNSManager::UPLOAD_IN_FLIGHT, sns()->getUploadStatus());
    sns()->ActionQueryWorldRank(1, false, 10);
    sns()->ActionQueryWorldRank(2, true, 10);
    EXPECT_EQ(2u, sns()->GetWaitActions().size());
    engine::ScopedLogCapture log;
    settle();
    // The upload arrives first; the held-back queries are sent once it is answered, in the
    // order queued (each on a thread of its own, so they may arrive in either order).
    const std::vector<std::string> arrived = server.actions();
    ASSERT_EQ(3u, arrived.size());
    EXPECT_EQ("uploadscore28.action", arrived[0]);
    EXPECT_EQ("500", server.requests()[0].fields.at("score"));
    EXPECT_EQ("9", server.requests()[0].fields.at("uuid"));
    EXPECT_EQ((std::vector<int>{RA_GET_WORLD_SORT, RA_GET_MY_WORLD_SORT}), sentIds(log));
    EXPECT_TRUE(sns()->getIsNewPoint());
    EXPECT_EQ(CSNSManager::UPLOAD_IDLE, sns()->getUploadStatus());
}

TEST_F(ActionsTest, BestScoreOfAGameGoesThroughThePlayerData) {
    sns()->setIsLogined(true);
    me()->m_vScore[0] = 300;
    UserDataManager::getInstance()->uploadBestScore(1, 200); // not better: nothing
    UserDataManager::getInstance()->uploadBestScore(1, 400);
    EXPECT_EQ(400, me()->m_vScore[0]);
    settle();
    ASSERT_EQ(1u, server.requests().size());
    EXPECT_EQ("400", server.requests()[0].fields.at("score"));
}

TEST_F(ActionsTest, MyScoresAreAskedForEndlessFirst) {
    engine::ScopedLogCapture log;
    sns()->ActionQueryMyAllScores();
    settle();
    EXPECT_EQ((std::vector<int>{RA_GET_ENDLESS_SCORE, RA_GET_SCORE_27}), sentIds(log));
    EXPECT_EQ(2u, server.actions().size());
}

TEST_F(ActionsTest, AMisbehavingServerReachesObserversAsAnError) {
    struct Case {
        std::string body;
        int status;
    };
    const std::vector<Case> cases = {
        {"<html>not json</html>", 200},
        {"{\"errcode\":0}", 404},
        {"{\"errcode\":0", 200},
        {std::string(3 * 1024 * 1024, '['), 200},
    };
    for (const Case& item : cases) {
        journal.records.clear();
        server.answer("getworldsort26.action", item.body, item.status);
        sns()->ActionQueryWorldRank(1, false, 10);
        settle();
        ASSERT_EQ(1u, journal.of(RA_GET_WORLD_SORT).size()) << item.body.substr(0, 20);
        EXPECT_FALSE(journal.of(RA_GET_WORLD_SORT)[0].state.success);
        EXPECT_EQ(-1, journal.of(RA_GET_WORLD_SORT)[0].state.errCode);
    }
}

TEST_F(ActionsTest, AServerDownSlowOrCutFailsOnlyItsRequestAndTheNextOneIsAnswered) {
    nettest::CutConnectionServer cut;
    const std::string down =
        "http://127.0.0.1:" + std::to_string(nettest::unusedPort()) + "/services/";
    struct Case {
        const char* what;
        std::string baseUrl; // empty: the stand-in server, which answers late
    };
    const std::vector<Case> cases = {
        {"nobody listening", down},
        {"connection cut mid-answer", cut.url("/services/")},
        {"answer later than the time limit", ""},
    };
    for (const Case& item : cases) {
        // The client's address is taken when the network manager is made; a new manager comes
        // with a new HTTP client, whose whole transfer is held to a second here.
        const auto pointAt = [](const std::string& url) {
            CSNSSettings::getInstance().setMainUrl(url);
            CNetworkManager::destroyInstance();
            CNetworkManager::getNewworkManager();
            CHttpClient::getInstance()->setTimeoutForConnect(1);
        };
        pointAt(item.baseUrl.empty() ? server.baseUrl() : item.baseUrl);
        server.delay("getworldsort26.action", item.baseUrl.empty() ? 2500 : 0);
        journal.records.clear();
        sns()->ActionQueryWorldRank(1, false, 10);
        settle();
        ASSERT_EQ(1u, journal.of(RA_GET_WORLD_SORT).size()) << item.what;
        EXPECT_FALSE(journal.of(RA_GET_WORLD_SORT)[0].state.success) << item.what;
        EXPECT_EQ(-1, journal.of(RA_GET_WORLD_SORT)[0].state.errCode) << item.what;

        // The server is back: the same client's next request is answered.
        pointAt(server.baseUrl());
        server.delay("getworldsort26.action", 0);
        journal.records.clear();
        sns()->ActionQueryWorldRank(1, false, 10);
        settle();
        ASSERT_EQ(1u, journal.of(RA_GET_WORLD_SORT).size()) << item.what;
        EXPECT_TRUE(journal.of(RA_GET_WORLD_SORT)[0].state.success) << item.what;
        EXPECT_EQ(0, journal.of(RA_GET_WORLD_SORT)[0].state.errCode) << item.what;
    }
}

TEST_F(ActionsTest, OwnRankQueryAsksTheRankThenThePageOnBothBoards) {
    // The levels' board and the endless modes' board ask alike; only their names differ.
    struct Board {
        const char* what;
        std::function<void()> queryPage;
        const char* boardField;
        const char* rowsField;
        const char* pagePath;
        std::function<int()> knownRank;
        std::function<int()> knownScore;
    };
    const std::vector<Board> boards = {
        {"levels", [this] { sns()->ActionQueryWorldRankByPage(1, 1, 20, 9); }, "level", "max",
         "getmyworldsortbypage26.action", [this] { return sns()->GetMySelfCache()->worldRank[0]; },
         [this] { return sns()->GetMySelfCache()->m_vScore[0]; }},
        {"endless modes", [this] { sns()->ActionArcadeQueryWorldRankByPage(1, 1, 20, 9); }, "modal", "num",
         "getendlesssort.action", [this] { return sns()->GetMySelfCache()->arcadeRank; },
         [this] { return sns()->GetMySelfCache()->arcadeScore; }},
    };
    sns()->setIsLogined(true);
    me()->uid = 9;
    server.answer("getsortbylevel.action",
                  "{\"errcode\":0,\"status\":{\"uuid\":9,\"level\":1,\"sort\":4.0,\"score\":70}}");
    for (const Board& board : boards) {
        const size_t before = server.requests().size();
        board.queryPage();
        settle();
        const std::vector<RecordedRequest> all = server.requests();
        ASSERT_EQ(before + 2, all.size()) << board.what;
        // The page is asked for only once the rank is answered.
        EXPECT_EQ("getsortbylevel.action", all[before].action) << board.what;
        const RecordedRequest& page = all[before + 1];
        EXPECT_EQ(board.pagePath, page.action) << board.what;
        EXPECT_EQ("1", page.fields.at(board.boardField)) << board.what;
        EXPECT_EQ("20", page.fields.at(board.rowsField)) << board.what;
        EXPECT_EQ("9", page.fields.at("uuid")) << board.what;
        EXPECT_EQ("false", page.fields.at("scoreOrder")) << board.what;
        EXPECT_EQ(4, board.knownRank()) << board.what;
        EXPECT_EQ(70, board.knownScore()) << board.what;
    }
}

TEST_F(ActionsTest, NetworkManagerChannelsPathsAndDownloads) {
    CNetworkManager* manager = CNetworkManager::getNewworkManager();
    EXPECT_EQ(15, CHttpClient::getInstance()->getTimeoutForRead());
    manager->SetNetChannel(3);
    EXPECT_EQ(server.baseUrl(), manager->GetServerAddress());
    manager->SetNetChannel(1);
    EXPECT_EQ(CSNSSettings::getInstance().getAlternativeUrl(), manager->GetServerAddress());
    manager->SetNetChannel(0);
    manager->RequestAction(RA_DOWNLOAD_PHOTO, "x=1");
    manager->RequestAction(RA_FACEBOOK_EVENT, "x=1");
    manager->RequestUploadHeadActoin("", "/tmp/x", "", RA_UPLOAD_PHOTO);
    EXPECT_EQ(0u, manager->GetHttpRequestCount());

    engine::Image head(4, 2, engine::Color4B(9, 9, 9, 255));
    const std::vector<uint8_t> headPng = head.encodePng();
    server.picture("31.jpg", std::string(headPng.begin(), headPng.end()));
    struct DownloadJournal : INetworkObserver {
        void OnNetworkNotify(int action, STNotifyState state) override {
            told.emplace_back(action, state.success);
        }
        std::vector<std::pair<int, bool>> told;
    } downloadJournal;
    manager->getDownloadSubject()->AddDownloadObserver(&downloadJournal);
    manager->OnDownloadAction(31, server.url("/pic/31.jpg"));
    manager->OnDownloadAction(31, server.url("/pic/31.jpg"));
    manager->OnDownloadAction(32, server.url("/pic/none.jpg"));
    settle();
    manager->getDownloadSubject()->DelDownloadObserver(&downloadJournal);
    EXPECT_EQ(2, server.pictureGets()); // 31 once, 32 once
    // Each download has a thread of its own: they may end in either order.
    std::sort(downloadJournal.told.begin(), downloadJournal.told.end());
    EXPECT_EQ((std::vector<std::pair<int, bool>>{{31, true}, {32, false}}), downloadJournal.told);
    engine::Image kept;
    ASSERT_TRUE(kept.initWithImageFile(CSNSManager::GetPhotoPathById("31")));
    EXPECT_EQ(4, kept.width());
    EXPECT_FALSE(engine::FileUtils::getInstance().isFileExist(CSNSManager::GetPhotoPathById("32")));
}

} // namespace

// Found by the monkey (seed 1, any player, frame 2) on a desktop with no game server beside the
// game: nothing pointed the client at a server, so the first request made the network manager
// before anything had made the server settings, and the manager made them while it was made
// (an assertion line in every such run).
TEST(ClientStartTest, TheNetworkManagerMadeFirstReadsTheServerSettingsWithoutAnAssertionLine) {
    GameState::get().reset();
    CNetworkManager* network = CNetworkManager::getNewworkManager();
    ASSERT_NE(network, nullptr);
    // It talks to the address the settings hold.
    EXPECT_EQ(network->GetServerAddress(), CSNSSettings::getInstance().getMainUrl());
    GameState::get().reset();
}
