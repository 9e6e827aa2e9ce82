// The proof upload against the real game server with verified scores on: a recorded game's
// best score is uploaded, its replay follows, the server plays it again, and the player's own
// rank, pending until then, becomes that verified best; the same replay sent once more is
// already known and dropped.
#include "LoopbackServers.h"
#include "SNSFixture.h"
#include "ServerProcess.h"

#include "engine/base/FileUtils.h"
#include "manager/UserDataManager.h"
#include "net/NetworkManager.h"
#include "tavosns/SNSSettings.h"

#include <chrono>
#include <thread>

namespace {

class ServerProofTest : public SNSFixture {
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

    // Verified scores on (the server's default), the game played again in the server itself
    // with the game's resources.
    ServerProcess server{GAME_SERVER_EXECUTABLE, CSNSSettings::getInstance().getProductCode(), {"--verify-scores", "on", "--assets", GAME_TEST_RESOURCES_DIR}};
};

TEST_F(ServerProofTest, ARecordedBestIsVerifiedFromItsProofAndTheSameReplayIsNotTakenTwice) {
    const std::string replay = engine::FileUtils::getInstance().getStringFromFile(GAME_STORED_REPLAY);
    ASSERT_FALSE(replay.empty());
    const int score = GAME_STORED_REPLAY_SCORE;
    sns()->ActionLogin29("Proven", 0);
    settle();
    ASSERT_TRUE(sns()->getIsLogined());

    // The game ends with a new best: its replay is kept, its score uploaded, then the proof.
    sns()->KeepScoreProof(1, score, replay);
    UserDataManager::getInstance()->uploadBestScore(1, score);
    settle();
    ASSERT_EQ(1u, journal.of(RA_UPLOAD_SCORE).size());
    EXPECT_TRUE(journal.of(RA_UPLOAD_SCORE)[0].state.success);
    ASSERT_EQ(1u, journal.of(RA_UPLOAD_PROOF).size());
    EXPECT_TRUE(journal.of(RA_UPLOAD_PROOF)[0].state.success) << journal.of(RA_UPLOAD_PROOF)[0].state.errCode;
    EXPECT_EQ(nullptr, sns()->GetProofUploads().store().find(1));

    // The own rank shows the claim pending until the server has played the game again.
    bool verified = false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!verified && std::chrono::steady_clock::now() < limit) {
        sns()->ActionQueryOwnRank(1);
        settle();
        verified = !sns()->IsOwnScorePending(1) && sns()->GetMySelfCache()->m_vScore[0] == score;
        if (!verified) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(verified) << "the proof was not verified";
    EXPECT_EQ(1, sns()->GetMySelfCache()->worldRank[0]);

    // The same replay again (a second upload of the same best): already known, dropped.
    sns()->KeepScoreProof(1, score, replay);
    ASSERT_NE(nullptr, sns()->GetProofUploads().store().find(1));
    sns()->ActionUploadScore(1, score);
    settle();
    ASSERT_EQ(2u, journal.of(RA_UPLOAD_PROOF).size());
    EXPECT_EQ(10, journal.of(RA_UPLOAD_PROOF)[1].state.errCode);
    EXPECT_EQ(nullptr, sns()->GetProofUploads().store().find(1));
    EXPECT_FALSE(sns()->GetProofUploads().retries().hasWaiting());
}

} // namespace
