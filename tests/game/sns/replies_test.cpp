// The reader of the server's answers, fed answers as finished requests hand them over.
#include "SNSFixture.h"

#include "engine/base/Log.h"
#include "net/NetworkManager.h"
#include "tavosns/SNSExports.h"
#include "tavosns/SNSClientHost.h"

namespace {

using RepliesTest = SNSFixture;

// Hands finished answers and Facebook events to the client and checks what they change: the player
// and user records, the requests that follow, and what observers are told. answer() passes a body
// for an action id, and the journal keeps what is heard once observe() has been called. Follow-up
// requests are counted while still in flight, so a count shows that one was started, not that it
// was answered. After destroyInstance the next use makes a new client, which shows what was saved
// or released.
constexpr const char* kGuestAnswer =
    "{\"errcode\":0,\"status\":{\"uuid\":12,\"utype\":1,\"username\":\"Ann\",\"img\":\"3\"}}";

TEST_F(RepliesTest, GuestLoginAnswerFillsThePlayerLogsInSavesAndAsksForTheScores) {
    observe();
    answer(RA_LOGIN_GUEST, kGuestAnswer);
    EXPECT_EQ(12, me()->uid);
    EXPECT_EQ(CUser::EUSER_SERVER, me()->m_iType);
    EXPECT_EQ("Ann", me()->name);
    EXPECT_EQ(3, me()->headId);
    EXPECT_TRUE(sns()->getIsLogined());
    ASSERT_EQ(1u, journal.of(RA_LOGIN_GUEST).size());
    EXPECT_TRUE(journal.of(RA_LOGIN_GUEST)[0].state.success);
    EXPECT_EQ(0, journal.of(RA_LOGIN_GUEST)[0].state.errCode);
    // The scores are asked for: 25, then 16 (both in flight now).
    EXPECT_EQ(2u, CNetworkManager::getNewworkManager()->GetHttpRequestCount());
    // Counted by action, each once; none for an action nobody asked for.
    EXPECT_EQ(1u, CNetworkManager::getNewworkManager()->GetHttpRequestCount(25));
    EXPECT_EQ(1u, CNetworkManager::getNewworkManager()->GetHttpRequestCount(16));
    EXPECT_EQ(0u, CNetworkManager::getNewworkManager()->GetHttpRequestCount(RA_LOGIN_GUEST));
    // Saved: the next client reads the player back.
    CSNSManager::destroyInstance();
    EXPECT_EQ(12, me()->uid);
}

TEST_F(RepliesTest, LoginAnswersAreIgnoredWhileTheLoginIsCancelled) {
    observe();
    sns()->setIsOffLogin(true);
    answer(RA_LOGIN_GUEST, kGuestAnswer);
    EXPECT_EQ(0, me()->uid);
    // A cancelled login drops the answer whole: no record is filled, no observer is told and no
    // scores are asked for.
    EXPECT_TRUE(journal.records.empty());
    EXPECT_EQ(0u, CNetworkManager::getNewworkManager()->GetHttpRequestCount());
}

TEST_F(RepliesTest, FailuresAndUnreadableAnswersReachObserversAsErrors) {
    observe();
    HttpState failed;
    failed.action.id = RA_GET_WORLD_SORT_BY_PAGE;
    // For a failed request the data is the transport's error text, not JSON, so it must not be
    // read as an answer.
    failed.data = "Couldn't connect to server";
    sns()->OnNetworkCallbackDataParse(failed);
    HttpState notJson;
    // This request succeeded but brought an empty body, which is no JSON either.
    notJson.isSucceed = true;
    notJson.action.id = RA_GET_WORLD_SORT_BY_PAGE;
    sns()->OnNetworkCallbackDataParse(notJson);
    // An errcode sent as text counts as unreadable, even "0", so this ends as an error and not as
    // a success.
    answer(RA_GET_WORLD_SORT_BY_PAGE, "{\"errcode\":\"0\"}");
    answer(RA_GET_WORLD_SORT_BY_PAGE, "{\"errcode\":6}");
    const auto records = journal.of(RA_GET_WORLD_SORT_BY_PAGE);
    ASSERT_EQ(4u, records.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(records[i].state.success);
        EXPECT_EQ(-1, records[i].state.errCode);
    }
    // The three answers without a usable errcode share -1, while the server's own code goes
    // through unchanged.
    EXPECT_EQ(6, records[3].state.errCode);
    EXPECT_EQ(1, sns()->getLoginedStatus());
    // A failed picture upload tells nobody.
    answer(RA_UPLOAD_PHOTO, "{\"errcode\":3}");
    answer(RA_UPLOAD_PHOTO, "{\"errcode\":0}");
    EXPECT_TRUE(journal.of(RA_UPLOAD_PHOTO).empty());
}

TEST_F(RepliesTest, FailedScoreUploadCountsAsFailedAndReleasesTheWaitingQueue) {
    // With an upload marked as in flight, the rank query below is put in the queue instead of
    // being sent.
    sns()->setUploadStatus(CSNSManager::UPLOAD_IN_FLIGHT);
    sns()->ActionQueryWorldRank(1, false, 10);
    EXPECT_EQ(1u, sns()->GetWaitActions().size());
    answer(RA_UPLOAD_SCORE, "{\"errcode\":5}");
    EXPECT_FALSE(sns()->getIsNewPoint());
    // A failed upload has to empty the queue as well, or the rank query would go on waiting for an
    // upload that is already over. The one request counted below is that query.
    EXPECT_TRUE(sns()->GetWaitActions().empty());
    EXPECT_EQ(CSNSManager::UPLOAD_IDLE, sns()->getUploadStatus());
    EXPECT_EQ(1u, CNetworkManager::getNewworkManager()->GetHttpRequestCount());
}

TEST_F(RepliesTest, LevelScoresKeepTheBetterOneAndUploadLocalBests) {
    sns()->setIsLogined(true);
    me()->uid = 5;
    me()->m_vScore[1] = 800; // level 2: the server has 500, the local 800 is better
    me()->m_vScore[2] = 800; // level 3: the server's 900 replaces it
    std::string scores = "[0,500,900";
    // From index 3 on each entry equals its index, so the 249 checked below shows that no score
    // was shifted to another level.
    for (int i = 3; i < 300; ++i)
        scores += "," + std::to_string(i);
    scores += "]";
    answer(RA_GET_SCORE_27, "{\"errcode\":0,\"status\":" + scores + "}");
    EXPECT_EQ(800, me()->m_vScore[1]);
    EXPECT_EQ(900, me()->m_vScore[2]);
    EXPECT_EQ(249, me()->m_vScore[249]);
    // The local 800 for level 2 beats the server's 500, so the merge itself starts an upload; that
    // is the one request in flight.
    EXPECT_EQ(CSNSManager::UPLOAD_IN_FLIGHT, sns()->getUploadStatus());
    EXPECT_EQ(1u, CNetworkManager::getNewworkManager()->GetHttpRequestCount());
}

// The own rank of a level says whether the player's best still waits for the server's check;
// an answer of an older server, without the mark, has nothing waiting. Each answer replaces
// what the one before said, level by level.
TEST_F(RepliesTest, TheOwnRankTellsWhetherThePlayersBestIsPending) {
    me()->uid = 12;
    struct Case {
        const char* what;
        int level;
        std::string answer;
        bool pending;
    };
    const std::vector<Case> cases = {
        {"pending", 1, R"({"errcode":0,"status":{"uuid":12,"level":1,"sort":4,"score":300,"pending":true}})", true},
        {"checked since", 1, R"({"errcode":0,"status":{"uuid":12,"level":1,"sort":2,"score":900,"pending":false}})", false},
        {"pending again", 1, R"({"errcode":0,"status":{"uuid":12,"level":1,"sort":0,"score":0,"pending":true}})", true},
        {"an older server", 1, R"({"errcode":0,"status":{"uuid":12,"level":1,"sort":2,"score":900}})", false},
        {"beside the errcode", 2, R"({"errcode":0,"pending":true,"status":{"uuid":12,"level":2,"sort":0,"score":0}})", true},
        {"not a boolean", 3, R"({"errcode":0,"status":{"uuid":12,"level":3,"sort":1,"score":5,"pending":"yes"}})", false},
        {"another player's answer", 4, R"({"errcode":0,"status":{"uuid":13,"level":4,"sort":1,"score":5,"pending":true}})", false},
    };
    for (const Case& item : cases) {
        answer(RA_GET_SORT_BY_LEVEL, item.answer);
        EXPECT_EQ(item.pending, sns()->IsOwnScorePending(item.level)) << item.what;
    }
    // The rank shown is the checked one.
    answer(RA_GET_SORT_BY_LEVEL, cases[0].answer);
    EXPECT_EQ(300, sns()->GetMySelfCache()->m_vScore[0]);
    EXPECT_TRUE(sns()->IsOwnScorePending(2)) << "each level on its own";
}

// Each own-rank answer is newer than what the client knew: the rank it brings replaces the one
// before, better or worse, both the server's last word kept for the estimates and the rank the
// player's own row shows while the player's best is the one the server ranks.
TEST_F(RepliesTest, ANewerOwnRankReplacesTheRankBeforeItBetterOrWorse) {
    me()->uid = 12;
    me()->m_vScore[0] = 500;
    struct Step {
        const char* what;
        std::string answer;
        int cachedRank;
        int shownRank;
    };
    const std::vector<Step> steps = {
        {"first", R"({"errcode":0,"status":{"uuid":12,"level":1,"sort":1,"score":500}})", 1, 1},
        {"a rival's better upload", R"({"errcode":0,"status":{"uuid":12,"level":1,"sort":2,"score":500}})", 2, 2},
        {"the rival gone again", R"({"errcode":0,"status":{"uuid":12,"level":1,"sort":1,"score":500}})", 1, 1},
        // The local best of 500 has not reached the server: the row keeps the client's rank.
        {"an older best on the server", R"({"errcode":0,"status":{"uuid":12,"level":1,"sort":3,"score":200}})", 3, 1},
        {"no score on the server", R"({"errcode":0,"status":{"uuid":12,"level":1,"sort":0,"score":0}})", 0, 1},
    };
    for (const Step& step : steps) {
        answer(RA_GET_SORT_BY_LEVEL, step.answer);
        EXPECT_EQ(step.cachedRank, sns()->GetMySelfCache()->worldRank[0]) << step.what;
        EXPECT_EQ(step.shownRank, me()->worldRank[0]) << step.what;
    }
}

// The list is newer than the own rank known before it: the player listed by the server keeps
// the listed rank, whether the own rank was answered first, failed or is still on its way.
TEST_F(RepliesTest, ThePlayerListedBelowABetterPlayerKeepsTheListedRank) {
    me()->uid = 12;
    me()->m_vScore[0] = 500;
    sns()->setIsLogined(true);
    // Known from the last run: first on the board, before the rival's better upload.
    answer(RA_GET_SORT_BY_LEVEL, R"({"errcode":0,"status":{"uuid":12,"level":1,"sort":1,"score":500}})");
    ASSERT_EQ(1, me()->worldRank[0]);
    answer(RA_GET_WORLD_SORT_BY_PAGE, R"({"errcode":0,"level":1,"maxsort":2,"status":[)"
                                      R"({"uuid":20,"utype":1,"username":"Rival","score":900,"sort":1},)"
                                      R"({"uuid":12,"utype":1,"username":"Climber","score":500,"sort":2}]})");
    EXPECT_EQ(2, me()->worldRank[0]);
    EXPECT_EQ(2, sns()->GetUserByUID(12)->worldRank[0]) << "the player's row in the list";
    EXPECT_EQ(2, sns()->GetMySelfCache()->worldRank[0]) << "the server's last word for the estimates";
    const std::vector<int> order = sns()->GetVECUIDByKey("0");
    EXPECT_EQ((std::vector<int>{20, 12}), order);
}

TEST_F(RepliesTest, NamesFromTheServerAreCleanedOfInvalidUtf8) {
    answer(RA_LOGIN_GUEST,
           "{\"errcode\":0,\"status\":{\"uuid\":3,\"username\":\"Bo\\u00ff\",\"img\":\"x\"}}");
    // JSON's \u00ff is valid UTF-8 (C3 BF) and stays; a raw 0xFF byte does not.
    EXPECT_EQ("Bo\xC3\xBF", me()->name);
    // The same img field fills photoUrl for "x" but headId for the "3" in kGuestAnswer.
    EXPECT_EQ("x", me()->photoUrl);
    sns()->setIsLogined(false);
    // The literal is split after \xFF because b is a hex digit too and would be read as part of
    // the escape.
    answer(RA_LOGIN_GUEST,
           std::string("{\"errcode\":0,\"status\":{\"uuid\":3,\"username\":\"Bo\xFF") + "b\"}}");
    EXPECT_EQ("Bob", me()->name);
}

TEST_F(RepliesTest, ChallengeAnswersFillTheCacheThatAnswersTheNextQuery) {
    observe();
    sns()->ActionQueryChallengeUser(2, 300); // remembers level 2
    answer(RA_PK_MATCH,
           "{\"errcode\":0,\"status\":{\"uuid\":44,\"utype\":1,\"username\":\"Cy\",\"level\":2,"
           "\"score\":310}}",
           300);
    ASSERT_EQ(1u, journal.of(RA_PK_MATCH).size());
    EXPECT_EQ(44, journal.of(RA_PK_MATCH)[0].state.uid);
    EXPECT_EQ(310, sns()->GetUserByUID(44)->m_vScore[1]);
    // The first query's own request can still be in flight, so the count is compared with this one
    // and not with zero.
    const size_t before = CNetworkManager::getNewworkManager()->GetHttpRequestCount();
    sns()->ActionQueryChallengeUser(2, 300);
    EXPECT_EQ(before, CNetworkManager::getNewworkManager()->GetHttpRequestCount());
    ASSERT_EQ(2u, journal.of(RA_PK_MATCH).size());
    // The cached opponent is reported with the same action and uid, so observers need no separate
    // path for it.
    EXPECT_EQ(44, journal.of(RA_PK_MATCH)[1].state.uid);
}

TEST_F(RepliesTest, FacebookEventsBecomeLoginStepsAndReachObservers) {
    observe();
    sns()->OnNotify(9, 0); // profile received: Facebook login to the game server
    EXPECT_TRUE(sns()->getIsFBLogined());
    // The Facebook profile was never filled: the player's own record becomes the Facebook one.
    EXPECT_EQ(CUser::EUSER_FACEBOOK, me()->m_iType);
    // A negative second argument marks the event as failed and reaches observers as the error
    // code.
    sns()->OnNotify(5, -1);
    const auto records = journal.of(RA_FACEBOOK_EVENT);
    ASSERT_EQ(2u, records.size());
    EXPECT_TRUE(records[0].state.success);
    EXPECT_EQ(9, records[0].state.event);
    EXPECT_FALSE(records[1].state.success);
    EXPECT_EQ(-1, records[1].state.errCode);
    sns()->setIsOffLogin(true);
    sns()->OnNotify(0, 0);
    // While the login is cancelled, events are dropped too: the count stays at 2.
    EXPECT_EQ(2u, journal.of(RA_FACEBOOK_EVENT).size());
}

// A host without network, logged in to Facebook, that records what it is asked.
struct OfflineHost : ISNSClientHost {
    bool checkNet() override { return false; }
    std::string getImei() override { return "device-1"; }
    void showToast(const std::string& text) override { toasts.push_back(text); }
    void onResultFeedback(bool ok) override { feedback.push_back(ok); }
    // The subject lives inside the host, so a client attached to it has to be gone before the host
    // is.
    CSubject* facebookSubject() override { return &subject; }
    void onFacebookResponse(int, const char*) override {}
    bool isFacebookLogin() override { return true; }
    void requestMyselfInfo() override { ++profileRequests; }
    void requestFriendInfo() override {}
    void requestAllFriends() override {}
    void endFacebookLoginInProgress() override { ++loginsEnded; }
    CSubject subject;
    std::vector<std::string> toasts;
    std::vector<bool> feedback;
    int profileRequests = 0;
    int loginsEnded = 0;
};

TEST_F(RepliesTest, TheHostDecidesNetworkStateAndHearsResults) {
    OfflineHost host;
    setSNSClientHost(&host);
    // Whatever happens below, the client leaves this host before the host goes.
    struct Restore {
        ~Restore() {
            CSNSManager::destroyInstance();
            setSNSClientHost(nullptr);
        }
    } restore;
    observe();
    sns()->InitSNS("20260101BRSH", false);
    EXPECT_EQ(1u, host.subject.GetObserverCount());
    sns()->ActionQueryWorldRankByPage(1, 1, 20, 0);
    ASSERT_EQ(1u, journal.of(RA_GET_WORLD_SORT_BY_PAGE).size());
    EXPECT_EQ(100, journal.of(RA_GET_WORLD_SORT_BY_PAGE)[0].state.errCode);
    EXPECT_EQ(0u, CNetworkManager::getNewworkManager()->GetHttpRequestCount());
    host.subject.NotifyObserver(0, 0); // Facebook logged in, but no network: a failed step
    ASSERT_EQ(1u, journal.of(RA_FACEBOOK_EVENT).size());
    EXPECT_FALSE(journal.of(RA_FACEBOOK_EVENT)[0].state.success);
    EXPECT_EQ(0, host.profileRequests);
    host.subject.NotifyObserver(8, -1);
    EXPECT_EQ(1, host.loginsEnded);
    answer(RA_FEEDBACK, "{\"errcode\":0}");
    answer(RA_FEEDBACK, "{\"errcode\":1}");
    EXPECT_EQ((std::vector<bool>{true, false}), host.feedback);
    answer(RA_UPLOAD_PHOTO, "{\"errcode\":0}");
    EXPECT_EQ(0u, host.toasts.size()); // picture results are toasts in test mode only
    sns()->setIsTest(true);
    answer(RA_UPLOAD_PHOTO, "{\"errcode\":0}");
    EXPECT_EQ(1u, host.toasts.size());
    CSNSManager::destroyInstance();
    EXPECT_EQ(0u, host.subject.GetObserverCount());
}

TEST_F(RepliesTest, TheHostsEventsReachTheClientThroughTheExports) {
    observe();
    sns()->InitSNS("20260101BRSH", false);
    engine::ScopedLogCapture log;
    Java_com_fernhill_Utils_nativeNotifyObserver(nullptr, nullptr, 3, 0);
    EXPECT_TRUE(log.contains("JNI>>NotifyObserver cbEvent=3,params=0"));
    ASSERT_EQ(1u, journal.of(RA_FACEBOOK_EVENT).size());
    EXPECT_EQ(3, journal.of(RA_FACEBOOK_EVENT)[0].state.event);
    Java_com_fernhill_Utils_nativeAutoLoginedNotifyObserver(nullptr, nullptr);
    EXPECT_TRUE(log.contains("//CSNSManager::OnAutoPluginLoagined()"));
    EXPECT_EQ(2u, journal.of(RA_FACEBOOK_EVENT).size());
    // A null text goes on as none (the built-in host only logs it).
    Java_com_fernhill_Utils_nativeCallback(nullptr, nullptr, 8, nullptr);
    EXPECT_TRUE(log.contains("no text"));
    // The client leaves the subject when it goes.
    CSNSManager::destroyInstance();
    EXPECT_EQ(0u, snsClientHost().facebookSubject()->GetObserverCount());
}

} // namespace
