// The world rank board against the real game server: the rows, the player's own row and rank,
// the 50-row limit, ranks that move when another player uploads, the failure panel, the
// Facebook button, and a look at the board with pictures.
#include "BoardStandIn.h"
#include "SocialFixture.h"

#include "data/Constant.h"
#include "manager/SceneManager.h"
#include "manager/UserDataManager.h"
#include "net/NetworkManager.h"
#include "scene/RankLayer.h"
#include "scene/RankScene.h"
#include "scene/ScreenSettled.h"
#include "scene/UrlSprite.h"
#include "tavosns/SNSManager.h"
#include "tavosns/SNSSettings.h"
#include "LoopbackServers.h"
#include "tavosns/User.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/scene/Label.h"
#include "engine/ui/Text.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/resource/Image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <iterator>

namespace socialtest {
namespace {

class RankBoardTest : public SocialTest {
protected:
    // Logs the player in as a guest through the client, as the name layer does, and waits for
    // the server's answer.
    void logInAsGuest(const std::string& name, int bestScore) {
        UserDataManager::getInstance()->setUserMaxIntegral(bestScore);
        CSNSManager* sns = CSNSManager::GetInstance();
        sns->ActionLogin29(name, 0);
        ASSERT_TRUE(runUntil([sns] { return sns->getIsLogined(); })) << "no login answer";
        UserDataManager::getInstance()->uploadBestScore(1, bestScore);
    }

    // Opens the board through the scene manager and waits until its list has been answered.
    RankLayer* openBoard(int expectedRows) {
        SceneManager::getInstance()->toRankScene();
        RankLayer* board = nullptr;
        const bool shown = runUntil([&] {
            auto* scene = dynamic_cast<RankScene*>(director()->getRunningScene());
            board = scene != nullptr ? scene->getRankLayer() : nullptr;
            return board != nullptr && board->getRowCount() == expectedRows;
        });
        EXPECT_TRUE(shown) << "the board did not show " << expectedRows << " rows";
        return shown ? board : nullptr;
    }

    static std::string rowText(RankLayer* board, size_t row, const char* name) {
        engine::ui::Widget* item = board->getRankList()->getItem(row);
        auto* text = item != nullptr ? engine::ui::findWidget<engine::ui::Text>(item, name) : nullptr;
        return text != nullptr ? text->getString() : std::string("(none)");
    }
};

TEST_F(RankBoardTest, TheBoardListsTheBestPlayersWithTheOwnRowHighlightedAndItsRank) {
    startServer();
    seedPlayers({{"Ace", 3000}, {"Bea", 1000}});
    // Ace has a picture of their own; the others keep the default head.
    engine::Image face(96, 96, engine::Color4B(250, 190, 60, 255));
    for (int y = 20; y < 76; ++y)
        for (int x = 20; x < 76; ++x)
            if ((x - 48) * (x - 48) + (y - 48) * (y - 48) < 26 * 26) face.setPixel(x, y, engine::Color4B(220, 70, 90, 255));
    const std::string facePath = writableDir().file("face.png");
    ASSERT_TRUE(face.saveToFile(facePath));
    std::ifstream faceFile(facePath, std::ios::binary);
    const std::string faceBytes((std::istreambuf_iterator<char>(faceFile)), std::istreambuf_iterator<char>());
    const std::string aceAddress = uploadPicture(0, faceBytes);
    ASSERT_FALSE(aceAddress.empty());
    logInAsGuest("Me Myself", 2000);
    RankLayer* board = openBoard(3);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(rowText(board, 0, "Text_name"), "Ace");
    EXPECT_EQ(rowText(board, 0, "rank_num"), "1");
    EXPECT_EQ(rowText(board, 1, "Text_name"), "Me Myself");
    EXPECT_EQ(rowText(board, 1, "Text_Score"), "2000");
    EXPECT_EQ(rowText(board, 2, "rank_num"), "3");
    EXPECT_EQ(board->getMyRowIndex(), 1);
    auto* ownBg = engine::ui::findWidget<engine::ui::ImageView>(board->getRankList()->getItem(1), "itembg");
    auto* otherBg = engine::ui::findWidget<engine::ui::ImageView>(board->getRankList()->getItem(0), "itembg");
    ASSERT_TRUE(ownBg != nullptr && otherBg != nullptr);
    EXPECT_TRUE(ownBg->isVisible());
    EXPECT_FALSE(otherBg->isVisible());
    EXPECT_EQ(engine::ui::findWidget<engine::ui::Text>(board->getMyselfItem(), "rank_num")->getString(), "2");
    // A guest sees the Facebook button.
    EXPECT_TRUE(board->getLoginButton()->isVisible());
    // The loading panel has gone.
    seconds(0.2f);
    EXPECT_EQ(board->getChildByTag(RankLayer::LOADING_PANEL_TAG), nullptr);

    // Rows fade in one after the other: the fifth would start 2.1 s after the list; the second
    // starts at 0.6 s.
    EXPECT_LT(board->getRankList()->getItem(2)->getOpacity(), 255);
    seconds(3.0f);
    EXPECT_EQ(board->getRankList()->getItem(2)->getOpacity(), 255);
    // Ace's picture has been downloaded once and sits in the row's head, fitted into 73 x 73.
    auto* head = engine::ui::findWidget<engine::ui::ImageView>(board->getRankList()->getItem(0), "head_image");
    ASSERT_NE(head, nullptr);
    UrlSprite* picture = nullptr;
    for (engine::Node* child : head->getChildren())
        if (auto* sprite = dynamic_cast<UrlSprite*>(child)) picture = sprite;
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(runUntil([&] {
        return picture->getPicture()->getTexture() != nullptr && picture->getPicture()->getTexture()->getPixelsWide() == 96;
    }));
    EXPECT_NEAR(picture->getPicture()->getScale(), 73.0f / 96.0f, 1e-4f);
    screenshot("rank_board");

    // The own row is filled again with every list: its picture replaces the one before.
    CSNSManager::GetInstance()->GetMySelf()->photoUrl = aceAddress;
    board->initMyselfItem();
    board->initMyselfItem();
    auto* ownHead = engine::ui::findWidget<engine::ui::ImageView>(board->getMyselfItem(), "head_image");
    ASSERT_NE(ownHead, nullptr);
    int pictures = 0;
    for (engine::Node* child : ownHead->getChildren()) pictures += dynamic_cast<UrlSprite*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(pictures, 1);
}

TEST_F(RankBoardTest, AnotherPlayersBetterUploadMovesThePlayersRank) {
    startServer();
    seedPlayers({{"Rival", 100}});
    logInAsGuest("Climber", 500);
    RankLayer* board = openBoard(2);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getMyRowIndex(), 0);

    // Within one run the board answers from the client's rank cache; the next run asks the
    // server again and sees the rival's better score.
    uploadScore(0, 900);
    SceneManager::getInstance()->toWelcomeScene();
    seconds(0.8f);
    CSNSManager::destroyInstance();
    CNetworkManager::destroyInstance();
    startClient();
    ASSERT_TRUE(runUntil([] { return CSNSManager::GetInstance()->getIsLogined(); })) << "no login again";
    board = openBoard(2);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(rowText(board, 0, "Text_name"), "Rival");
    EXPECT_EQ(board->getMyRowIndex(), 1);
    EXPECT_EQ(rowText(board, 1, "rank_num"), "2");
}

TEST_F(RankBoardTest, EightyPlayersShowFiftyRowsAndAPlayerOffTheListStillSeesTheOwnRow) {
    startServer();
    std::vector<std::pair<std::string, int>> players;
    for (int i = 0; i < 80; ++i) players.emplace_back("Player" + std::to_string(i), 10000 - i * 10);
    seedPlayers(players);
    logInAsGuest("Last One", 5);
    RankLayer* board = openBoard(RankLayer::MAX_ROWS);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getRankList()->getItems().size(), 50u);
    EXPECT_EQ(board->getMyRowIndex(), RankLayer::NO_ROW);
    EXPECT_EQ(engine::ui::findWidget<engine::ui::Text>(board->getMyselfItem(), "Text_name")->getString(), "Last One");
    EXPECT_EQ(engine::ui::findWidget<engine::ui::Text>(board->getMyselfItem(), "Text_Score")->getString(), "5");
}

// The rows are built once per list: a late answer to an earlier request (a slow server, the
// board left and opened again) rebuilds them, never appends; and a board has one request in
// flight, however often it asks.
TEST_F(RankBoardTest, LateAndRepeatedAnswersRebuildTheRowsAndOneRequestIsInFlight) {
    startServer();
    seedPlayers({{"Alpha", 900}, {"Bravo", 500}, {"Charlie", 300}});
    RankLayer* board = openBoard(3);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->getRankList()->getItems().size(), 3u);
    STNotifyState answered;
    answered.errCode = 0;
    answered.success = true;
    board->OnNetworkNotify(RA_GET_WORLD_SORT_BY_PAGE, answered);
    board->OnNetworkNotify(RA_GET_WORLD_SORT_BY_PAGE, answered);
    EXPECT_EQ(board->getRankList()->getItems().size(), 3u);
    EXPECT_EQ(rowText(board, 0, "Text_name"), "Alpha");
    EXPECT_EQ(rowText(board, 2, "Text_name"), "Charlie");

    // Without the cached list the board asks the server; asking again meanwhile sends nothing.
    CSNSManager::GetInstance()->GetRanks().clearRankLists();
    CNetworkManager* network = CNetworkManager::getNewworkManager();
    const size_t before = network->GetHttpRequestCount();
    board->requestRankData();
    EXPECT_TRUE(board->isRequestInFlight());
    board->requestRankData();
    board->requestRankData();
    EXPECT_EQ(network->GetHttpRequestCount(), before + 1);
    ASSERT_TRUE(runUntil([&] { return !board->isRequestInFlight(); }));
    EXPECT_EQ(board->getRankList()->getItems().size(), 3u);
}

// A server that misbehaves (a web page with status 200, an error status, "try later", a cut
// answer) shows the failure panel once and no rows; a slow server's list still shows once.
TEST_F(RankBoardTest, AMisbehavingOrSlowServerShowsTheFailurePanelOrOneCopyOfTheList) {
    struct Misbehaviour {
        const char* what;
        int status;
        std::string body;
        int delayMs;
        int rows; // -1: the failure panel
    };
    const std::string list = R"({"errcode":0,"level":1,"maxsort":2,"status":[)"
                             R"({"uuid":501,"utype":1,"username":"Slow One","score":90,"sort":1},)"
                             R"({"uuid":502,"utype":1,"username":"Slow Two","score":80,"sort":2}]})";
    const std::vector<Misbehaviour> cases = {
        {"captive portal", 200, "<html><body>Log in to the network</body></html>", 0, -1},
        {"server error", 500, "oops", 0, -1},
        {"try later", 200, R"({"errcode":9})", 0, -1},
        {"store failed", 200, R"({"errcode":8})", 0, -1},
        {"slow list", 200, list, 1500, 2},
    };
    for (const Misbehaviour& entry : cases) {
        nettest::LoopbackHttpServer standIn;
        standIn.server().Post(".*", [&entry](const httplib::Request&, httplib::Response& response) {
            if (entry.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(entry.delayMs));
            response.status = entry.status;
            response.set_content(entry.body, "application/json");
        });
        standIn.start();
        CSNSSettings::getInstance().setMainUrl(standIn.url("/services/"));
        startClient();
        CSNSManager::GetInstance()->GetRanks().clearRankLists();
        SceneManager::getInstance()->toRankScene();
        RankLayer* board = nullptr;
        ASSERT_TRUE(runUntil(
            [&] {
                auto* scene = dynamic_cast<RankScene*>(director()->getRunningScene());
                board = scene != nullptr ? scene->getRankLayer() : nullptr;
                if (board == nullptr) return false;
                if (entry.rows < 0) return board->getChildByTag(RankLayer::FAILED_PANEL_TAG) != nullptr;
                return board->getRowCount() == entry.rows;
            },
            10.0f))
            << entry.what;
        // A second ask while nothing is in flight any more, and a late repeat of the answer.
        seconds(0.3f);
        EXPECT_EQ(board->getChildByTag(RankLayer::LOADING_PANEL_TAG), nullptr) << entry.what;
        EXPECT_FALSE(board->isRequestInFlight()) << entry.what;
        EXPECT_EQ(board->getRankList()->getItems().size(), static_cast<size_t>(std::max(entry.rows, 0))) << entry.what;
        SceneManager::getInstance()->toWelcomeScene();
        frames(2);
    }
}

TEST_F(RankBoardTest, AServerThatIsDownShowsTheFailurePanel) {
    pointAtDeadServer();
    SceneManager::getInstance()->toRankScene();
    RankLayer* board = nullptr;
    ASSERT_TRUE(runUntil([&] {
        auto* scene = dynamic_cast<RankScene*>(director()->getRunningScene());
        board = scene != nullptr ? scene->getRankLayer() : nullptr;
        return board != nullptr && board->getChildByTag(RankLayer::FAILED_PANEL_TAG) != nullptr;
    })) << "no failure panel";
    // The shot waits for the settled board: the failure panel grown to its size, the loading
    // panel gone, not "loading..." under a panel still growing from nothing.
    ASSERT_TRUE(runUntil([&] { return screenSettled(director()->getRunningScene()); })) << "the board never settled";
    engine::Node* failed = board->getChildByTag(RankLayer::FAILED_PANEL_TAG);
    ASSERT_NE(failed, nullptr);
    EXPECT_FLOAT_EQ(failed->getScale(), 1.0f);
    EXPECT_EQ(board->getChildByTag(RankLayer::LOADING_PANEL_TAG), nullptr);
    EXPECT_EQ(board->getRowCount(), 0);
    screenshot("rank_board_failed");
}

TEST_F(RankBoardTest, APlayerWhoChoseFacebookSeesNoFacebookButton) {
    startServer();
    seedPlayers({{"Someone", 10}});
    logInAsGuest("Face Fan", 20);
    Constant::isFaceBookLogin = true;
    RankLayer* board = openBoard(2);
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->getLoginButton()->isVisible());
}

// The server ranks only checked scores: while the player's best waits for its check, the
// player's own row shows that best marked "pending", inside the row, under the score. An
// answer without the mark (an older server) shows the row as before.
TEST_F(RankBoardTest, TheOwnRowIsMarkedPendingWhileThePlayersBestWaitsForItsCheck) {
    for (const bool pending : {true, false}) {
        BoardStandIn standIn(pending);
        startClient();
        CSNSManager* sns = CSNSManager::GetInstance();
        UserDataManager::getInstance()->setUserMaxIntegral(2000);
        sns->ActionLogin29("Waiting Me", 0);
        ASSERT_TRUE(runUntil([sns] { return sns->getIsLogined(); })) << "no login answer";
        UserDataManager::getInstance()->uploadBestScore(1, 2000);
        // The client's own re-ranking puts the player's claimed best into the list.
        RankLayer* board = openBoard(2);
        ASSERT_NE(board, nullptr);
        // The own rank is asked beside the list; its answer fills the own row again.
        ASSERT_TRUE(runUntil([&] { return CNetworkManager::getNewworkManager()->GetHttpRequestCount() == 0; }));
        frames(2);
        EXPECT_EQ(pending, sns->IsOwnScorePending(1));
        engine::ui::Widget* own = board->getMyselfItem();
        EXPECT_EQ(engine::ui::findWidget<engine::ui::Text>(own, "Text_Score")->getString(), "2000");
        auto* mark = dynamic_cast<engine::Label*>(own->getChildByName(RankLayer::PENDING_MARK_NAME));
        ASSERT_EQ(board->getMyRowIndex(), 0);
        engine::ui::Widget* listed = board->getRankList()->getItem(0);
        EXPECT_EQ(pending, listed->getChildByName(RankLayer::PENDING_MARK_NAME) != nullptr);
        EXPECT_EQ(board->getRankList()->getItem(1)->getChildByName(RankLayer::PENDING_MARK_NAME), nullptr);
        if (!pending) {
            EXPECT_EQ(mark, nullptr);
        } else {
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(mark->getString(), "pending");
            EXPECT_TRUE(mark->isVisible());
            const engine::Rect box = mark->getBoundingBox();
            EXPECT_GE(box.getMinX(), 0.0f);
            EXPECT_LE(box.getMaxX(), own->getContentSize().width);
            EXPECT_GE(box.getMinY(), 0.0f);
            EXPECT_LE(box.getMaxY(), own->getContentSize().height);
            screenshot("rank_board_pending");
            // Checked since: the next answer takes the mark away.
            sns->SetOwnScorePending(1, false);
            board->initMyselfItem();
            EXPECT_EQ(own->getChildByName(RankLayer::PENDING_MARK_NAME), nullptr);
        }
        SceneManager::getInstance()->toWelcomeScene();
        frames(2);
        CSNSManager::destroyInstance();
        CNetworkManager::destroyInstance();
    }
}

} // namespace
} // namespace socialtest
