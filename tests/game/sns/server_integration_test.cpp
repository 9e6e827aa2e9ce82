// The real client against the real game server on loopback: a guest login answered and
// cached, a best score uploaded and read back on the world rank board with the player's own
// rank, the rank-cache short-cut, the queue held back during an upload, and a picture (a GIF)
// uploaded, downloaded and rewritten as PNG.
#include "support/GifBytes.h"
#include "LoopbackServers.h"
#include "SNSFixture.h"
#include "ServerProcess.h"

#include "engine/base/FileUtils.h"
#include "engine/resource/Image.h"
#include "manager/UserDataManager.h"
#include "net/NetworkManager.h"
#include "tavosns/SNSSettings.h"

#include <algorithm>

namespace {

class ServerIntegrationTest : public SNSFixture {
protected:
    void SetUp() override {
        SNSFixture::SetUp();
        ASSERT_TRUE(server.running()) << "the game server did not start";
        CSNSSettings::getInstance().setMainUrl(server.baseUrl());
        observe();
        sns()->InitSNS(CSNSSettings::getInstance().getProductCode(), false);
    }
    void settle() {
        ASSERT_TRUE(nettest::pumpMainThread(
            [] { return CNetworkManager::getNewworkManager()->GetHttpRequestCount() == 0; }));
    }
    void loginAs(const std::string& name) {
        sns()->ActionLogin29(name, 0);
        settle();
        ASSERT_EQ(1u, journal.of(RA_LOGIN_GUEST).size());
        ASSERT_TRUE(journal.of(RA_LOGIN_GUEST)[0].state.success);
    }

    // These predate verified scores: every uploaded best is ranked at once.
    ServerProcess server{GAME_SERVER_EXECUTABLE, CSNSSettings::getInstance().getProductCode(), {"--verify-scores", "off"}};
};

TEST_F(ServerIntegrationTest, GuestLoginIsAnsweredAndCached) {
    loginAs("Ann & Bo=1");
    const int uid = me()->uid;
    EXPECT_GT(uid, 0);
    EXPECT_EQ("Ann & Bo=1", me()->name); // the name went through whole
    EXPECT_TRUE(sns()->getIsLogined());
    // The scores were asked for after the login, with the session the login set.
    ASSERT_EQ(1u, journal.of(RA_GET_SCORE_27).size());
    EXPECT_TRUE(journal.of(RA_GET_SCORE_27)[0].state.success);
    ASSERT_EQ(1u, journal.of(RA_GET_ENDLESS_SCORE).size());
    EXPECT_TRUE(journal.of(RA_GET_ENDLESS_SCORE)[0].state.success);

    CSNSManager::destroyInstance();
    EXPECT_EQ(uid, me()->uid);
    EXPECT_EQ("Ann & Bo=1", me()->name);
}

TEST_F(ServerIntegrationTest, BestScoreIsUploadedAndShownOnTheWorldBoardWithTheOwnRank) {
    loginAs("Cy");
    const int uid = me()->uid;
    UserDataManager::getInstance()->uploadBestScore(1, 4321);
    EXPECT_EQ(CSNSManager::UPLOAD_IN_FLIGHT, sns()->getUploadStatus());
    // A rank query during the upload waits for its answer.
    sns()->ActionQueryWorldRank(1, false, 10);
    EXPECT_EQ(1u, sns()->GetWaitActions().size());
    settle();
    ASSERT_EQ(1u, journal.of(RA_UPLOAD_SCORE).size());
    EXPECT_TRUE(journal.of(RA_UPLOAD_SCORE)[0].state.success);
    EXPECT_TRUE(sns()->getIsNewPoint());
    EXPECT_EQ(1u, journal.of(RA_GET_WORLD_SORT).size()); // sent once the upload was answered
    EXPECT_TRUE(sns()->GetWaitActions().empty());

    // The board: the own rank first (29), then the page (15).
    me()->worldRank[0] = 0;
    sns()->GetRankCache().clear();
    sns()->ActionQueryWorldRankByPage(1, 1, 20, uid);
    settle();
    ASSERT_EQ(1u, journal.of(RA_GET_SORT_BY_LEVEL).size());
    EXPECT_TRUE(journal.of(RA_GET_SORT_BY_LEVEL)[0].state.success);
    EXPECT_EQ(1, sns()->GetMySelfCache()->worldRank[0]);
    EXPECT_EQ(4321, sns()->GetMySelfCache()->m_vScore[0]);
    ASSERT_EQ(1u, journal.of(RA_GET_WORLD_SORT_BY_PAGE).size());
    EXPECT_TRUE(journal.of(RA_GET_WORLD_SORT_BY_PAGE)[0].state.success);
    const std::vector<int> board = sns()->GetVECUIDByKey("0");
    ASSERT_FALSE(board.empty());
    EXPECT_EQ(uid, board[0]);
    EXPECT_EQ(4321, sns()->GetUserByUID(uid)->m_vScore[0]);
    EXPECT_EQ(1, me()->worldRank[0]);
    EXPECT_EQ(1, sns()->GetRankSize()["0"]);

    // Asked again: answered from the cache, nothing sent.
    sns()->ActionQueryWorldRankTop(1, 20);
    EXPECT_EQ(0u, CNetworkManager::getNewworkManager()->GetHttpRequestCount());
    EXPECT_EQ(2u, journal.of(RA_GET_WORLD_SORT_BY_PAGE).size());
}

TEST_F(ServerIntegrationTest, PictureIsUploadedDownloadedAndAGifBecomesAPng) {
    loginAs("Dee");
    const std::string uidText = std::to_string(me()->uid);
    const std::string path = CSNSManager::GetPhotoPathById(uidText);
    testsupport::TempDir pictures;
    pictures.write("head.gif", giftest::makeGif(24, 16, -1, false));
    CNetworkManager::getNewworkManager()->RequestUploadHeadActoin(
        uidText, pictures.file("head.gif"), "", RA_UPLOAD_PHOTO);
    settle();
    EXPECT_TRUE(journal.of(RA_UPLOAD_PHOTO).empty()); // picture uploads tell nobody

    // The next login gives the picture's address.
    sns()->setIsLogined(false);
    sns()->ActionLogin29("Dee", me()->uid);
    settle();
    const std::string address = me()->photoUrl;
    ASSERT_NE(std::string::npos, address.find("/services/picture/" + uidText));

    struct DownloadJournal : INetworkObserver {
        void OnNetworkNotify(int action, STNotifyState state) override {
            told.emplace_back(action, state.success);
        }
        std::vector<std::pair<int, bool>> told;
    } downloads;
    CNetworkManager::getNewworkManager()->getDownloadSubject()->AddDownloadObserver(&downloads);
    CNetworkManager::getNewworkManager()->OnDownloadAction(me()->uid, address);
    settle();
    CNetworkManager::getNewworkManager()->getDownloadSubject()->DelDownloadObserver(&downloads);
    EXPECT_EQ((std::vector<std::pair<int, bool>>{{me()->uid, true}}), downloads.told);
    const std::string saved = engine::FileUtils::getInstance().getStringFromFile(path);
    ASSERT_GE(saved.size(), 8u);
    EXPECT_EQ("\x89PNG", saved.substr(0, 4));
    engine::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(path));
    EXPECT_EQ(24, picture.width());
    EXPECT_EQ(16, picture.height());
}

} // namespace
