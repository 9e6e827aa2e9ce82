// A game lost and continued, recorded as the game records it: one recording from the deal to
// the result panel, handed on once with the score it ends with, which the checker verifies;
// the coin continue is made of the recording's touches, the advert's continue of its award
// line, and an award line edited, added or moved is refused.
#include "ContinueOffer.h"
#include "GameSceneFixture.h"

#include "autoplay/GameBot.h"
#include "autoplay/GameRecording.h"
#include "autoplay/GameSession.h"
#include "autoplay/Replay.h"
#include "autoplay/ReplayCheck.h"
#include "manager/DataManager.h"
#include "manager/SceneManager.h"
#include "manager/ScoreManager.h"
#include "scene/GameOverLayer.h"
#include "scene/GameScene.h"
#include "tavosns/ConfigureReader.h"

#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"

#include <memory>
#include <string>
#include <vector>

namespace scenetest {
namespace {

class ContinuedGameTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        GameRecording::setFinishedGameHandler([this](const FinishedGame& game) { finished.push_back(game); });
    }
    void TearDown() override {
        GameRecording::setFinishedGameHandler(nullptr);
        session.reset();
        GameSceneTest::TearDown();
    }

    static GameOverLayer* screen() { return gameOverScreen(); }

    bool loseWithTheOffer(const ReplayPlayerSetup& player) {
        session = loseWithTheContinueOffer(player, bot, START_SECONDS, FRAME);
        // The games tried before are forgotten.
        finished.clear();
        return session != nullptr;
    }

    void press(const char* button) { ASSERT_TRUE(pressContinueButton(*session, button)) << button; }

    // Frames until `count` games were handed on, for at most a minute of play.
    bool stepUntilHandedOn(size_t count) {
        for (int i = 0; i < 60 * 60 && finished.size() < count; ++i) session->step();
        return finished.size() >= count;
    }

    // Continues the lost game with `button`, plays it to its second loss and its result panel;
    // the score at the first loss.
    int continueAndLoseAgain(const char* button) {
        const int firstLoss = ScoreManager::getInstance()->getScore();
        press(button);
        EXPECT_FALSE(GameSession::isLost()) << "the game goes on";
        EXPECT_TRUE(finished.empty()) << "nothing is handed on at a continued loss";
        session->runUntilLost(60L * 60 * 40);
        EXPECT_TRUE(GameSession::isLost());
        EXPECT_TRUE(stepUntilHandedOn(1));
        return firstLoss;
    }

    GameRecording recording;
    GameBot bot;
    std::unique_ptr<GameSession> session;
    std::vector<FinishedGame> finished;
};

ReplayVerdict checkReplay(const Replay& replay, int score) {
    ReplayChecker checker(GAME_TEST_RESOURCES_DIR);
    return checker.check(writeReplay(replay), ReplayClaim{1, score});
}

TEST_F(ContinuedGameTest, AGameContinuedWithCoinsIsHandedOnceAtItsEndAndVerifiedAtItsFinalScore) {
    ReplayPlayerSetup player;
    player.coins = 900;
    ASSERT_TRUE(loseWithTheOffer(player));
    const int firstLoss = continueAndLoseAgain("coinBtn");
    ASSERT_EQ(finished.size(), 1u);
    const FinishedGame game = finished[0];
    EXPECT_TRUE(game.lost);
    EXPECT_EQ(game.score, ScoreManager::getInstance()->getScore());
    EXPECT_GT(game.score, firstLoss) << "the continued game scored on";
    for (int i = 0; i < 300; ++i) session->step();
    EXPECT_EQ(finished.size(), 1u) << "handed on once";

    Replay replay;
    std::string error;
    ASSERT_TRUE(parseReplay(game.replayText, replay, &error)) << error;
    EXPECT_TRUE(replay.awards.empty()) << "a coin continue is touches";
    EXPECT_EQ(replay.player.coins, 900);
    session.reset();
    const ReplayVerdict verdict = checkReplay(replay, game.score);
    EXPECT_TRUE(verdict.verified) << verdict.reason << " at " << verdict.partedFrame;
    EXPECT_EQ(verdict.score, game.score);
    EXPECT_EQ(verdict.level, game.stage);
}

// With adverts on offer the offer shows both buttons, the coin button off the middle: the
// checker must lay the offer out as the phone did, from what the phone read of the host.
TEST_F(ContinuedGameTest, ACoinContinueWhileAdvertsWereOfferedVerifiesOnlyWithTheAvailabilityItRead) {
    ConfigureReader::getInstance()->adsCanShow = true;
    ReplayPlayerSetup player;
    player.coins = 900;
    ASSERT_TRUE(loseWithTheOffer(player));
    const long lossFrame = session->frame();
    continueAndLoseAgain("coinBtn");
    ASSERT_EQ(finished.size(), 1u);
    const FinishedGame game = finished[0];
    Replay replay;
    std::string error;
    ASSERT_TRUE(parseReplay(game.replayText, replay, &error)) << error;
    EXPECT_TRUE(replay.awards.empty()) << "a coin continue is touches";
    // The offer's decision and its layout at the first loss, and the second loss's screen.
    ASSERT_GE(replay.advertsReads.size(), 2u);
    for (const ReplayAdvertsRead& read : replay.advertsReads) EXPECT_TRUE(read.canShow) << read.frame;
    EXPECT_GE(replay.advertsReads[0].frame, lossFrame - 60);
    EXPECT_NE(game.replayText.find("\nadverts " + std::to_string(replay.advertsReads[0].frame) + " 1\n"),
              std::string::npos);
    session.reset();
    // The checker's host could show none: only the recording says.
    ConfigureReader::getInstance()->adsCanShow = false;

    Replay flipped = replay;
    for (ReplayAdvertsRead& read : flipped.advertsReads) read.canShow = false;
    // A recording from before the reads were noted: adverts only with an award, as before.
    Replay unnoted = replay;
    unnoted.advertsReads.clear();
    Replay oneMissing = replay;
    oneMissing.advertsReads.erase(oneMissing.advertsReads.begin() + 1);
    const long offered = replay.advertsReads[0].frame;
    struct Case {
        const char* what;
        const Replay& replay;
        const char* reason;
        long partedFrom;
    };
    const Case cases[] = {
        {"as recorded", replay, "", -1},
        // The coin button moves to the middle and the recorded tap misses it.
        {"the availability flipped", flipped, "state differs", offered},
        {"the reads not noted", unnoted, "state differs", offered},
        {"a read missing", oneMissing, "state differs", offered},
    };
    ReplayChecker checker(GAME_TEST_RESOURCES_DIR);
    for (const Case& c : cases) {
        const ReplayVerdict verdict = checker.check(writeReplay(c.replay), ReplayClaim{1, game.score});
        EXPECT_EQ(verdict.verified, std::string(c.reason).empty()) << c.what;
        EXPECT_EQ(verdict.reason, c.reason) << c.what << " at " << verdict.partedFrame;
        EXPECT_GE(verdict.partedFrame, c.partedFrom) << c.what;
        EXPECT_LE(verdict.partedFrame, replay.frames) << c.what;
        if (verdict.verified) {
            EXPECT_EQ(verdict.score, game.score);
        }
    }
}

TEST_F(ContinuedGameTest, TheAdvertsContinueIsAnAwardLineAndOnlyItsOwnFrameVerifies) {
    ConfigureReader::getInstance()->adsCanShow = true;
    ASSERT_TRUE(loseWithTheOffer(ReplayPlayerSetup{}));
    const long lossFrame = session->frame();
    continueAndLoseAgain("videoBtn");
    ASSERT_EQ(finished.size(), 1u);
    const FinishedGame game = finished[0];
    Replay replay;
    ASSERT_TRUE(parseReplay(game.replayText, replay));
    ASSERT_EQ(replay.awards.size(), 1u);
    const long awarded = replay.awards[0].frame;
    EXPECT_GT(awarded, lossFrame);
    EXPECT_NE(game.replayText.find("award " + std::to_string(awarded) + " continue\n"), std::string::npos);
    session.reset();
    ConfigureReader::getInstance()->adsCanShow = false;

    ReplayChecker checker(GAME_TEST_RESOURCES_DIR);
    const ReplayVerdict verdict = checker.check(game.replayText, ReplayClaim{1, game.score});
    EXPECT_TRUE(verdict.verified) << verdict.reason << " at " << verdict.partedFrame;
    EXPECT_EQ(verdict.score, game.score);

    // An edit parts the game where it is, or later (at a checkpoint, or at the end).
    const long end = replay.frames;
    struct Edit {
        const char* name;
        std::vector<long> awards;
        const char* reason;
        long partedFrom;
        long partedTo;
    };
    const std::vector<Edit> edits = {
        // No award: the advert button's touch continues nothing when played back.
        {"removed", {}, "state differs", awarded, end},
        {"a frame early", {awarded - 1}, "state differs", awarded - 1, end},
        {"a frame late", {awarded + 1}, "state differs", awarded, end},
        // Long after the offer ran out: nothing to award there.
        {"after the offer", {awarded + 60 * 20}, "state differs", awarded, awarded + 60 * 20},
        {"before the loss", {lossFrame / 2}, "unreadable", -1, -1},
        {"twice for one loss", {awarded, awarded + 1}, "unreadable", -1, -1},
    };
    for (const Edit& edit : edits) {
        Replay edited = replay;
        edited.awards.clear();
        for (long frame : edit.awards) edited.awards.push_back(ReplayAward{frame, ReplayAward::CONTINUE});
        const ReplayVerdict refused = checker.check(writeReplay(edited), ReplayClaim{1, game.score});
        EXPECT_FALSE(refused.verified) << edit.name;
        EXPECT_EQ(refused.reason, edit.reason) << edit.name;
        EXPECT_GE(refused.partedFrame, edit.partedFrom) << edit.name;
        EXPECT_LE(refused.partedFrame, edit.partedTo) << edit.name;
    }
}

TEST_F(ContinuedGameTest, AnAwardInAGameThatNeverLostIsUnreadable) {
    session = std::make_unique<GameSession>(ReplayPlayerSetup{}, START_SECONDS, FRAME);
    session->setBot(&bot);
    session->start();
    for (int i = 0; i < 600; ++i) session->step();
    ASSERT_FALSE(GameSession::isLost());
    SceneManager::getInstance()->toGameScene();
    ASSERT_EQ(finished.size(), 1u);
    Replay left;
    ASSERT_TRUE(parseReplay(finished[0].replayText, left));
    session.reset();
    ReplayChecker checker(GAME_TEST_RESOURCES_DIR);
    EXPECT_TRUE(checker.check(finished[0].replayText, ReplayClaim{1, finished[0].score}).verified);
    left.awards.push_back(ReplayAward{300, ReplayAward::CONTINUE});
    std::string error;
    Replay unread;
    EXPECT_FALSE(parseReplay(writeReplay(left), unread, &error));
    EXPECT_NE(error.find("no loss before it"), std::string::npos) << error;
    const ReplayVerdict verdict = checker.check(writeReplay(left), ReplayClaim{1, finished[0].score});
    EXPECT_EQ(verdict.reason, "unreadable");
}

TEST_F(ContinuedGameTest, AGameContinuedAndThenLeftIsHandedOnOnce) {
    ReplayPlayerSetup player;
    player.coins = 900;
    ASSERT_TRUE(loseWithTheOffer(player));
    press("coinBtn");
    ASSERT_FALSE(GameSession::isLost());
    for (int i = 0; i < 200; ++i) session->step();
    // The player stops playing and leaves.
    session->setBot(nullptr);
    for (int i = 0; i < 300; ++i) session->step();
    const int leftScore = ScoreManager::getInstance()->getScore();
    SceneManager::getInstance()->toWelcomeScene();
    for (int i = 0; i < 300; ++i) session->step();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_FALSE(finished[0].lost);
    EXPECT_EQ(finished[0].score, leftScore);
    EXPECT_FALSE(recording.isRecording());
}

TEST_F(ContinuedGameTest, AGamePastTheTouchCapAfterItsContinueIsNeverHandedOn) {
    engine::ScopedLogCapture log;
    ReplayPlayerSetup player;
    player.coins = 900;
    ASSERT_TRUE(loseWithTheOffer(player));
    press("coinBtn");
    ASSERT_TRUE(recording.isRecording()) << "the recording goes on through the continue";
    engine::EventDispatcher* touches = engine::Director::getInstance()->getEventDispatcher();
    const engine::Vec2 at(30, 900);
    touches->dispatchTouchBegan(0, at);
    for (size_t i = 0; i <= ReplayLimits::MAX_TOUCHES; ++i) touches->dispatchTouchMoved(0, at);
    touches->dispatchTouchEnded(0, at);
    EXPECT_FALSE(recording.isRecording());
    session->runUntilLost(60L * 60 * 40);
    for (int i = 0; i < 60 * 30; ++i) session->step();
    EXPECT_TRUE(finished.empty());
}

} // namespace
} // namespace scenetest
