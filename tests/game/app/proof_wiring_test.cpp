// Every lost game on its way to the game-server client's proof store, as the launch connects
// them: a bot game lost with a score leaves its replay as the proof of that score, which goes
// to the server after the score upload; a game left before its end leaves none.
#include "ContinueOffer.h"
#include "GameSceneFixture.h"
#include "LoopbackServers.h"

#include "AppDelegate.h"
#include "autoplay/GameBot.h"
#include "autoplay/GameRecording.h"
#include "autoplay/GameSession.h"
#include "autoplay/Replay.h"
#include "manager/SceneManager.h"
#include "manager/ScoreManager.h"
#include "manager/UserDataManager.h"
#include "net/NetworkManager.h"
#include "tavosns/SNSManager.h"
#include "tavosns/SNSSettings.h"
#include "tavosns/ZlibBytes.h"

#include <mutex>
#include <vector>

namespace scenetest {
namespace {

// 60 steps a second for 40 minutes make 144,000 steps. The isLost assertions after the runs turn a
// game that outlives this bound into a failure.
constexpr long MAX_FRAMES = 60L * 60 * 40;

// Wires the finished-game handler as the launch does and lets one GameRecording watch the games
// each test plays. The handler is static and the proof store sits in a singleton, so both are
// shared beyond the fixture object.
class FinishedGameProofTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        AppDelegate::keepFinishedGamesAsProofs();
        recording = std::make_unique<GameRecording>();
    }
    void TearDown() override {
        // The recording goes first, while the handler and the scene still stand; the static
        // handler is then cleared so that it does not outlast this test.
        recording.reset();
        GameRecording::setFinishedGameHandler(nullptr);
        GameSceneTest::TearDown();
    }
    const CScoreProofs& store() { return CSNSManager::GetInstance()->GetProofUploads().store(); }
    std::unique_ptr<GameRecording> recording;
};

TEST_F(FinishedGameProofTest, ALostGameLeavesItsReplayAsTheProofAndItGoesAfterTheScore) {
    // A stand-in server that notes the paths asked, in order, and answers every one with 0.
    std::mutex mutex;
    // Written on the server's thread and read on the test's, so each access to paths takes the
    // mutex.
    std::vector<std::string> paths;
    std::string proofScore;
    // Declared after the values its handler captures by reference, so it is destroyed before them.
    nettest::LoopbackHttpServer server;
    server.server().Post(".*", [&](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard<std::mutex> lock(mutex);
        // Keeps only the last segment: "/services/uploadproof.action" is noted as
        // "uploadproof.action".
        paths.push_back(request.path.substr(request.path.rfind('/') + 1));
        if (request.has_file("score")) proofScore = request.get_file_value("score").content;
        response.set_content(R"({"errcode":0})", "application/json");
    });
    server.start();
    CSNSSettings::getInstance().setMainUrl(server.url("/services/"));
    CSNSManager* sns = CSNSManager::GetInstance();
    sns->setIsLogined(true);
    sns->GetMySelf()->uid = 5;

    GameSession session(ReplayPlayerSetup{}, START_SECONDS, 1.0f / 60.0f);
    GameBot bot;
    session.setBot(&bot);
    session.start();
    session.runUntilLost(MAX_FRAMES);
    ASSERT_TRUE(GameSession::isLost());
    // The bot is declared after the session and so dies before it; the session must not keep its
    // pointer.
    session.setBot(nullptr);
    // Handed on when the result panel has come (no continue can follow any more).
    for (int i = 0; i < 60 * 60 && recording->finishedGames() == 0; ++i) session.step();
    const int score = ScoreManager::getInstance()->getScore();
    ASSERT_GT(score, 0);
    ASSERT_EQ(1, recording->finishedGames());

    // Checked before the score upload, because an answered proof leaves the store.
    const CScoreProofs::Proof* proof = store().find(1);
    ASSERT_NE(proof, nullptr);
    EXPECT_EQ(score, proof->score);
    Replay replay;
    ASSERT_TRUE(parseReplay(zlibbytes::inflate(proof->compressed, CScoreProofs::MAX_REPLAY_BYTES).value_or(""), replay));
    EXPECT_EQ(score, replay.final.score);
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_TRUE(paths.empty()) << "nothing goes before the score upload";
    }

    // The welcome screen sends the stored best; its answer lets the proof go.
    UserDataManager::getInstance()->uploadBestScore(1, score);
    // The server notes a path before the client has handled the answer, so two paths alone are too
    // early: the request count must also drop to 0 before the store is checked.
    ASSERT_TRUE(nettest::pumpMainThread([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return paths.size() >= 2 && CNetworkManager::getNewworkManager()->GetHttpRequestCount() == 0;
    }));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ((std::vector<std::string>{"uploadscore28.action", "uploadproof.action"}), paths);
    EXPECT_EQ(std::to_string(score), proofScore);
    EXPECT_EQ(nullptr, store().find(1)) << "answered: done";
}

TEST_F(FinishedGameProofTest, AGameLeftBeforeItsEndLeavesNoProof) {
    GameSession session(ReplayPlayerSetup{}, START_SECONDS + 5, 1.0f / 60.0f);
    GameBot bot;
    session.setBot(&bot);
    session.start();
    // Plays at most 2,400 steps, or 40 seconds, until the first points. With a score of 0 the
    // empty store would not show that leaving made the difference.
    for (int i = 0; i < 60 * 40 && ScoreManager::getInstance()->getScore() == 0 && !GameSession::isLost(); ++i)
        session.step();
    ASSERT_FALSE(GameSession::isLost());
    ASSERT_GT(ScoreManager::getInstance()->getScore(), 0);
    session.setBot(nullptr);
    SceneManager::getInstance()->toWelcomeScene();
    for (int i = 0; i < 60; ++i) session.step();
    // The left game still counts as finished, so the empty store comes from how it ended.
    EXPECT_EQ(1, recording->finishedGames());
    EXPECT_TRUE(store().levels().empty());
}

TEST_F(FinishedGameProofTest, AGameContinuedWithCoinsLeavesOneProofOfItsFinalScore) {
    ReplayPlayerSetup player;
    player.coins = 900;
    GameBot bot;
    std::unique_ptr<GameSession> session = loseWithTheContinueOffer(player, bot, START_SECONDS, 1.0f / 60.0f);
    ASSERT_NE(session, nullptr);
    // The test compares against this count, so the first loss must not have raised it by the end.
    const int before = recording->finishedGames();
    const int firstLoss = ScoreManager::getInstance()->getScore();
    ASSERT_TRUE(pressContinueButton(*session, "coinBtn"));
    session->runUntilLost(MAX_FRAMES);
    ASSERT_TRUE(GameSession::isLost());
    session->setBot(nullptr);
    for (int i = 0; i < 60 * 60 && recording->finishedGames() == before; ++i) session->step();
    // Five more seconds in which a second hand-on of the same game would show in the count.
    for (int i = 0; i < 300; ++i) session->step();
    EXPECT_EQ(before + 1, recording->finishedGames()) << "one game, handed on once";
    const int score = ScoreManager::getInstance()->getScore();
    // The two scores must differ, or the proof could not be told from one of the first loss.
    EXPECT_GT(score, firstLoss);
    const CScoreProofs::Proof* proof = store().find(1);
    ASSERT_NE(proof, nullptr);
    EXPECT_EQ(score, proof->score) << "the proof is of the score after the continue";
}

} // namespace
} // namespace scenetest
