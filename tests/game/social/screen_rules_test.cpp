// The rule check over the login pop-ups and the rank board, in both languages: the way
// chooser, the guest name with a refused name's tip, the connecting panel, the network and
// connection tips, the board with its rows and the board's failure panel. No text past its
// picture or the screen, no node wholly off the screen, no two labels over each other.
#include "BoardStandIn.h"
#include "SocialFixture.h"
#include "ScreenRules.h"

#include "manager/SceneManager.h"
#include "manager/UserDataManager.h"
#include "net/NetworkManager.h"
#include "scene/ChooseLoginWayLayer.h"
#include "scene/InputNameLayer.h"
#include "scene/LoginLogicLayer.h"
#include "scene/RankLayer.h"
#include "scene/RankScene.h"
#include "support/GameResources.h"
#include "tavosns/SNSManager.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

#include <gtest/gtest.h>

namespace socialtest {
namespace {

class SocialScreenRules : public SocialTest, public ::testing::WithParamInterface<const char*> {
protected:
    void checkScreen(const std::string& screen) {
        report.check(std::string(GetParam()) + " " + screen);
        screenshot(std::string("rules_") + GetParam() + "_" + screen);
    }
    // Puts the pop-up on the stage, lets it grow in, checks it and takes it away.
    void checkPopUp(engine::Node* popUp, const std::string& screen, int tag = -1) {
        ASSERT_NE(popUp, nullptr) << screen;
        stage()->addChild(popUp, 10, tag);
        seconds(0.8f);
        checkScreen(screen);
        popUp->removeFromParent();
        frames(1);
    }
    // Opens the board and waits for `done` on it, then for its panels and rows to finish.
    RankLayer* openBoard(const std::function<bool(RankLayer*)>& done) {
        SceneManager::getInstance()->toRankScene();
        RankLayer* board = nullptr;
        EXPECT_TRUE(runUntil([&] {
            auto* scene = dynamic_cast<RankScene*>(engine::Director::getInstance()->getRunningScene());
            board = scene != nullptr ? scene->getRankLayer() : nullptr;
            return board != nullptr && done(board);
        }));
        seconds(3.5f);
        return board;
    }
    screenrules::Report report;
};

TEST_P(SocialScreenRules, TheLoginPopUpsAndTheFailedBoardKeepTheirTextInsideTheirBoxes) {
    testsupport::ScopedGameLanguage language(GetParam());
    pointAtDeadServer();

    checkPopUp(ChooseLoginWayLayer::create(), "login_choice");

    InputNameLayer* name = InputNameLayer::create();
    ASSERT_NE(name, nullptr);
    stage()->addChild(name, 10);
    seconds(0.8f);
    auto* field = engine::ui::findWidget<engine::ui::TextField>(name, "nameTextField");
    ASSERT_NE(field, nullptr);
    field->setString("Autopilot");
    frames(1);
    checkScreen("guest_name");
    for (const char* refused : {"abc", "bad_name"}) {
        field->setString(refused);
        name->onConfirm();
        frames(2);
        checkScreen(std::string("guest_name_tip_") + refused);
    }
    name->removeFromParent();

    LoginLogicLayer* logic = LoginLogicLayer::create();
    ASSERT_NE(logic, nullptr);
    stage()->addChild(logic, 10, LoginLogicLayer::TAG);
    logic->showConnectingLayer();
    seconds(0.8f);
    checkScreen("connecting");
    STNotifyState failed;
    failed.errCode = -1;
    logic->OnNetworkNotify(RA_FACEBOOK_EVENT, failed);
    seconds(1.0f);
    checkScreen("connect_failed_tip");
    logic->removeFromParent();
    frames(1);

    setNetworkAvailable(false);
    LoginLogicLayer* offline = LoginLogicLayer::create();
    ASSERT_NE(offline, nullptr);
    stage()->addChild(offline, 10, LoginLogicLayer::TAG);
    offline->onLoginAction();
    seconds(0.8f);
    checkScreen("network_tip");
    offline->removeFromParent();
    setNetworkAvailable(true);

    openBoard([](RankLayer* board) { return board->getChildByTag(RankLayer::FAILED_PANEL_TAG) != nullptr; });
    checkScreen("rank_board_failed");

    EXPECT_GE(report.screens(), 8);
    EXPECT_TRUE(report.clean()) << report.text();
}

TEST_P(SocialScreenRules, TheBoardWithItsRowsKeepsItsTextInsideItsBoxes) {
    testsupport::ScopedGameLanguage language(GetParam());
    startServer();
    seedPlayers({{"Ace", 98000}, {"Bea Longname", 51000}, {"Cy", 1200}, {"Dot", 900}, {"Eve", 40}});
    UserDataManager::getInstance()->setUserMaxIntegral(2000);
    CSNSManager* sns = CSNSManager::GetInstance();
    sns->ActionLogin29("Me Myself", 0);
    ASSERT_TRUE(runUntil([sns] { return sns->getIsLogined(); })) << "no login answer";
    UserDataManager::getInstance()->uploadBestScore(1, 2000);

    openBoard([](RankLayer* board) { return board->getRowCount() == 6; });
    checkScreen("rank_board");
    EXPECT_TRUE(report.clean()) << report.text();
}

// The player's best waits for the server's check: the own rows carry the pending mark.
TEST_P(SocialScreenRules, TheBoardWithAPendingBestKeepsItsMarkInsideItsRow) {
    testsupport::ScopedGameLanguage language(GetParam());
    BoardStandIn standIn(true);
    startClient();
    UserDataManager::getInstance()->setUserMaxIntegral(2000);
    CSNSManager* sns = CSNSManager::GetInstance();
    sns->ActionLogin29("Waiting Me", 0);
    ASSERT_TRUE(runUntil([sns] { return sns->getIsLogined(); })) << "no login answer";
    UserDataManager::getInstance()->uploadBestScore(1, 2000);

    RankLayer* board = openBoard([](RankLayer* shown) {
        return shown->getRowCount() == 2 && shown->getMyselfItem()->getChildByName(RankLayer::PENDING_MARK_NAME) != nullptr;
    });
    ASSERT_NE(board, nullptr);
    checkScreen("rank_board_pending");
    EXPECT_TRUE(report.clean()) << report.text();
}

INSTANTIATE_TEST_SUITE_P(Languages, SocialScreenRules, ::testing::Values("en", "cn"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

} // namespace
} // namespace socialtest
