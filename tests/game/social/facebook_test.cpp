// Facebook: the manager's reading of the host's results, its one error per login, and the
// whole login path with a scripted host (login, profile, friends, the game server's Facebook
// login) ending on the rank board without the Facebook button. The desktop host's Facebook
// answers a login with a clean failure.
#include "SocialFixture.h"

#include "host/DesktopFacebook.h"
#include "manager/SceneManager.h"
#include "manager/UserDataManager.h"
#include "platform/NativeUtils.h"
#include "net/Subject.h"
#include "platform/FacebookMgr.h"
#include "scene/LoginLogicLayer.h"
#include "scene/RankLayer.h"
#include "scene/RankScene.h"
#include "tavosns/SNSClientHost.h"
#include "tavosns/SNSManager.h"
#include "tavosns/SNSSettings.h"
#include "tavosns/User.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace socialtest {
namespace {

// Writes down what the Facebook manager tells its observers.
struct EventLog : Observer {
    std::vector<std::pair<int, int>> events;
    void OnNotify(int event, int param) override { events.emplace_back(event, param); }
};

class FacebookTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        FacebookMgr::GetInstance()->AddObserver(&log);
    }
    void TearDown() override {
        FacebookMgr::GetInstance()->DelObserver(&log);
        SocialTest::TearDown();
    }
    int errors() const {
        int count = 0;
        for (const auto& [event, param] : log.events) count += param == -1 ? 1 : 0;
        return count;
    }
    EventLog log;
};

TEST_F(FacebookTest, TheServerClientOutlivingTheFacebookManagerLeavesItsSubjectAlone) {
    // The game state deletes Facebook before the client at the end of the process; the
    // client's destructor then must not reach into the deleted subject (the sanitizer build
    // reports the use after free).
    CSNSSettings::getInstance(); // as at launch: the settings before the network manager
    CSNSManager* client = CSNSManager::GetInstance();
    client->InitSNS("test", false);
    ASSERT_EQ(FacebookMgr::GetInstance()->getSubject()->GetObserverCount(), 2u) << "the test's log and the client";
    FacebookMgr::Release();
    CSNSManager::destroyInstance();
    // A fresh pair observes as before.
    CSubject* subject = FacebookMgr::GetInstance()->getSubject();
    CSNSManager::GetInstance()->InitSNS("test", false);
    EXPECT_EQ(subject->GetObserverCount(), 1u);
    CSNSManager::destroyInstance();
    FacebookMgr::Release();
}

TEST_F(FacebookTest, EmptyResultsReportOneErrorPerLoginAndAnEmptyProfileLogsOut) {
    useScriptedFacebook(ScriptedFacebook{});
    FacebookMgr* facebook = FacebookMgr::GetInstance();
    facebook->OnGetResponse(FBACTION_REQ_FRIENDINFO, "");
    facebook->OnGetResponse(FBACTION_REQ_ALLFRIENDS, nullptr);
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(log.events.front(), std::make_pair(static_cast<int>(FBACTION_REQ_FRIENDINFO), -1));

    facebook->OnGetResponse(FBACTION_REQ_MYINFO, "");
    EXPECT_EQ(javaCalls("logout"), 1) << "an empty profile logs the player out";
    EXPECT_EQ(errors(), 1);

    // A new login start may report again; a login already under way is not started twice.
    facebook->endLoginInProgress();
    facebook->Login();
    facebook->Login();
    EXPECT_EQ(javaCalls("login"), 1);
    facebook->OnGetResponse(FBACTION_REQ_FRIENDINFO, "");
    EXPECT_EQ(errors(), 2);
}

TEST_F(FacebookTest, ResultsFillTheServerClientsUserRecords) {
    FacebookMgr* facebook = FacebookMgr::GetInstance();
    CSNSManager* sns = CSNSManager::GetInstance();
    facebook->OnGetResponse(FBACTION_REQ_MYINFO, R"({"id":"1234567890123","name":"Mia","email":"mia@example.org"})");
    ASSERT_NE(sns->GetMySelfFacebook(), nullptr);
    EXPECT_EQ(sns->GetMySelfFacebook()->m_i64Id, 1234567890123LL);
    EXPECT_EQ(sns->GetMySelfFacebook()->name, "Mia");
    EXPECT_EQ(sns->GetMySelfFacebook()->email, "mia@example.org");
    EXPECT_EQ(sns->GetMySelfFacebook()->m_iType, CUser::EUSER_FACEBOOK);

    facebook->OnGetResponse(FBACTION_REQ_FRIENDINFO, R"({"data":[{"id":"11","name":"A"},{"id":"12","name":"B"}]})");
    EXPECT_EQ(sns->GetFriendIds(), (std::vector<int64_t>{11, 12}));
    ASSERT_NE(sns->GetPluginUserBy64ID(12), nullptr);
    EXPECT_EQ(sns->GetPluginUserBy64ID(12)->name, "B");

    // 150 invitable friends keep 100; a name of 20 letters keeps its first 15.
    std::string all = R"({"data":[)";
    for (int i = 0; i < 150; ++i) {
        if (i > 0) all += ',';
        all += R"({"id":")" + std::to_string(500 + i) + R"(","name":"abcdefghijklmnopqrst","picture":{"data":{"url":"http://127.0.0.1/p)" +
               std::to_string(i) + R"("}}})";
    }
    all += "]}";
    facebook->OnGetResponse(FBACTION_REQ_ALLFRIENDS, all.c_str());
    ASSERT_EQ(sns->GetAllFriends().size(), 100u);
    EXPECT_EQ(sns->GetAllFriends()[0]->name, "abcdefghijklmno");
    EXPECT_EQ(sns->GetAllFriends()[99]->fbIdText, "599");
    EXPECT_EQ(sns->GetAllFriends()[3]->photoUrl, "http://127.0.0.1/p3");

    facebook->OnGetResponse(FBACTION_REQ_TOKEN_BUSINESS, R"({"id":"777","token_for_business":"tok"})");
    EXPECT_EQ(facebook->getBusinessId(), 777);
    EXPECT_EQ(facebook->getTokenForBusiness(), "tok");

    // Text that is not JSON, or JSON of the wrong shape, changes nothing and breaks nothing.
    facebook->OnGetResponse(FBACTION_REQ_FRIENDINFO, "{not json");
    facebook->OnGetResponse(FBACTION_REQ_FRIENDINFO, R"({"data":{"id":1}})");
    facebook->OnGetResponse(FBACTION_REQ_MYINFO, R"([1,2,3])");
    EXPECT_TRUE(sns->GetFriendIds().empty());
}

// Facebook's results are outside JSON like the server's answers: a profile nested deeper than
// the limit every outside text has is refused unread, and a token never reaches the log.
TEST_F(FacebookTest, ResultsKeepTheOutsideNestingLimitAndTheTokenStaysOutOfTheLog) {
    FacebookMgr* facebook = FacebookMgr::GetInstance();
    CSNSManager* sns = CSNSManager::GetInstance();
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    const std::string profile = R"({"id":"42","name":"Deep","pad":)" + deep + "}";
    facebook->OnGetResponse(FBACTION_REQ_MYINFO, profile.c_str());
    ASSERT_NE(sns->GetMySelfFacebook(), nullptr);
    EXPECT_NE(sns->GetMySelfFacebook()->name, "Deep");
    engine::ScopedLogCapture captured;
    facebook->OnGetResponse(FBACTION_REQ_TOKEN_BUSINESS, R"({"id":"9","token_for_business":"tfb-55e1"})");
    EXPECT_EQ(facebook->getTokenForBusiness(), "tfb-55e1");
    EXPECT_FALSE(captured.contains("tfb-55e1"));
}

TEST_F(FacebookTest, ShareScreenShotWithoutAScreenshotCallsNothing) {
    useScriptedFacebook(ScriptedFacebook{});
    FacebookMgr::GetInstance()->ShareScreenShot();
    EXPECT_EQ(javaCalls("FBSharePhotos"), 0);
    EXPECT_EQ(javaCalls("login"), 0);
}

// The whole Facebook path: the board's button, the host's login, profile and friends, the game
// server's Facebook login (action 10), and the board again, now without the button.
TEST_F(FacebookTest, AScriptedFacebookLoginEndsOnTheBoardWithoutTheFacebookButton) {
    startServer();
    seedPlayers({{"Guesty", 40}});
    useScriptedFacebook(ScriptedFacebook{});
    UserDataManager::getInstance()->setUserMaxIntegral(60);
    SceneManager::getInstance()->toRankScene();
    RankLayer* board = nullptr;
    ASSERT_TRUE(runUntil([&] {
        auto* scene = dynamic_cast<RankScene*>(director()->getRunningScene());
        board = scene != nullptr ? scene->getRankLayer() : nullptr;
        return board != nullptr && board->getRowCount() == 1;
    }));
    ASSERT_TRUE(board->getLoginButton()->isVisible());
    const engine::Vec2 button =
        board->getLoginButton()->getParent()->convertToWorldSpace(board->getLoginButton()->getPosition());
    tap(button);
    ASSERT_NE(director()->getRunningScene()->getChildByTag(LoginLogicLayer::TAG), nullptr);

    ASSERT_TRUE(runUntil([&] { return board->getRowCount() == 2 && !board->getLoginButton()->isVisible(); }))
        << "the board never came back with the Facebook player";
    CUser* me = CSNSManager::GetInstance()->GetMySelf();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->m_iType, CUser::EUSER_FACEBOOK);
    EXPECT_EQ(me->name, "Fay Book");
    EXPECT_EQ(board->getMyRowIndex(), 0) << "60 beats the guest's 40";
    seconds(0.3f);
    EXPECT_EQ(director()->getRunningScene()->getChildByTag(LoginLogicLayer::TAG), nullptr)
        << "the login layer closes when the list is rebuilt";
}

// On the desktop there is no Facebook: a login is answered with a failure, the player sees
// "Connected Fail" and can go on as a guest.
TEST_F(FacebookTest, TheDesktopHostAnswersAFacebookLoginWithAFailure) {
    JavaMethodTable desktop;
    defineDesktopFacebook(desktop);
    desktop.define({NativeUtils::HOST_ACTIVITY_CLASS, "checkNet", "(Ljava/lang/String;)I"},
                   [](const std::vector<JavaValue>&) { return JavaValue{1}; });
    setJavaHost(&desktop);
    pointAtDeadServer();
    LoginLogicLayer* logic = LoginLogicLayer::create();
    ASSERT_NE(logic, nullptr);
    int failures = 0;
    logic->initLogic(false, [&](ENMUILOGINLOGIC result) { failures += result == ENMUILOGINLOGIC_FAIL ? 1 : 0; });
    stage()->addChild(logic, 10, LoginLogicLayer::TAG);
    logic->onLoginAction();
    seconds(1.0f);
    EXPECT_EQ(failures, 1);
    ASSERT_NE(logic->getTipPanel(), nullptr);
    EXPECT_TRUE(logic->getTipPanel()->isVisible());
    EXPECT_EQ(labelTextIn(logic->getTipPanel()), "Connected Fail");
    EXPECT_EQ(logic->getChildByTag(LoginLogicLayer::CONNECTING_PANEL_TAG), nullptr);
    EXPECT_FALSE(FacebookMgr::GetInstance()->isLoginInProgress());
    setJavaHost(nullptr);
}

} // namespace
} // namespace socialtest
