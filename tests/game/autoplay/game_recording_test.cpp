// Every game recorded as the game itself records it (the recording the application makes at
// launch): each finished game is handed on once, lost or left, as a version 2 replay that the
// score checker verifies at its score; a game past the recorder's caps is never handed on.
#include "GameSceneFixture.h"

#include "autoplay/GameBot.h"
#include "autoplay/GameRecording.h"
#include "autoplay/GameSession.h"
#include "autoplay/Replay.h"
#include "autoplay/ReplayCheck.h"
#include "manager/SceneManager.h"
#include "manager/ScoreManager.h"

#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"

#include <vector>

namespace scenetest {
namespace {

class GameRecordingTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        GameRecording::setFinishedGameHandler([this](const FinishedGame& game) { finished.push_back(game); });
    }
    void TearDown() override {
        GameRecording::setFinishedGameHandler(nullptr);
        GameSceneTest::TearDown();
    }
    // Frames until `count` games were handed on, for at most a minute of play.
    bool stepUntilHandedOn(GameSession& session, size_t count) {
        for (int i = 0; i < 60 * 60 && finished.size() < count; ++i) session.step();
        return finished.size() >= count;
    }
    std::vector<FinishedGame> finished;
};

TEST_F(GameRecordingTest, AGameLostAndAGameLeftAreEachHandedOnceAndVerified) {
    GameRecording recording;
    ReplayPlayerSetup player;
    player.skill = 2;
    player.coins = 120;
    GameSession session(player, START_SECONDS + 11, FRAME);
    GameBot bot;
    session.setBot(&bot);
    session.start();
    EXPECT_TRUE(recording.isRecording());
    session.runUntilLost(60L * 60 * 40);
    ASSERT_TRUE(GameSession::isLost());
    const int lostScore = ScoreManager::getInstance()->getScore();
    EXPECT_TRUE(finished.empty());
    // The loss is not the end: a continue may follow until the result panel comes.
    session.step();
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(stepUntilHandedOn(session, 1));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(finished[0].lost);
    EXPECT_EQ(finished[0].level, 1);
    EXPECT_EQ(finished[0].score, lostScore);
    EXPECT_GT(finished[0].stage, 0);
    for (int i = 0; i < 120; ++i) session.step();
    EXPECT_EQ(finished.size(), 1u) << "a game is handed on once";

    // Another game, from the game-over screen's restart, left for a new one: it is handed on
    // at the new deal, with the grid and score it had.
    SceneManager::getInstance()->toGameScene();
    EXPECT_TRUE(recording.isRecording());
    for (int i = 0; i < 700; ++i) session.step();
    EXPECT_EQ(finished.size(), 1u);
    const int leftScore = ScoreManager::getInstance()->getScore();
    // The restart is a button: it claims its touch and deals the new game at the release, which
    // the recording heard first. The release belongs to the new game: played into the old one
    // it would shoot.
    engine::EventListenerTouchOneByOne* restart = engine::EventListenerTouchOneByOne::create();
    restart->setSwallowTouches(true);
    restart->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    restart->onTouchEnded = [](engine::Touch*, engine::Event*) { SceneManager::getInstance()->toGameScene(); };
    engine::EventDispatcher* touches = engine::Director::getInstance()->getEventDispatcher();
    touches->addEventListenerWithFixedPriority(restart, -1000);
    session.setBot(nullptr);
    const engine::Vec2 button(GameSceneTest::columnCentreX(1), 300);
    session.touch(ReplayTouch::BEGAN, button);
    session.step();
    session.touch(ReplayTouch::ENDED, button);
    touches->removeEventListener(restart);
    session.setBot(&bot);
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_FALSE(finished[1].lost);
    EXPECT_EQ(finished[1].score, leftScore);

    // A third, left for the welcome screen: handed on once its scene has gone.
    for (int i = 0; i < 100; ++i) session.step();
    SceneManager::getInstance()->toWelcomeScene();
    for (int i = 0; i < 60; ++i) session.step();
    ASSERT_EQ(finished.size(), 3u);
    EXPECT_FALSE(finished[2].lost);
    EXPECT_FALSE(recording.isRecording());
    EXPECT_EQ(recording.finishedGames(), 3);
    // The welcome screen was entered by no touch here, so only the first two are played again
    // (a player leaves through the pause screen's buttons, which the recording holds).
    finished.pop_back();

    // Both replays are version 2 and the checker plays each to the score it was handed with;
    // the second starts from what the first left (its coins, its best score, its level base).
    Replay second;
    ASSERT_TRUE(parseReplay(finished[1].replayText, second));
    EXPECT_EQ(second.version, 2);
    EXPECT_EQ(second.player.bestScore, lostScore);
    ReplayChecker checker(GAME_TEST_RESOURCES_DIR);
    for (const FinishedGame& game : finished) {
        const ReplayVerdict verdict = checker.check(game.replayText, ReplayClaim{game.level, game.score});
        EXPECT_TRUE(verdict.verified) << verdict.reason << " at " << verdict.partedFrame;
        EXPECT_EQ(verdict.score, game.score);
        EXPECT_EQ(verdict.level, game.stage);
    }
}

TEST_F(GameRecordingTest, AGamePastTheTouchCapIsUnprovableAndNeverHandedOn) {
    engine::ScopedLogCapture log;
    GameRecording recording;
    GameSession session(ReplayPlayerSetup{}, START_SECONDS, FRAME);
    session.start();
    for (int i = 0; i < 60; ++i) session.step();
    // A finger that never stops moving, then lifts.
    engine::EventDispatcher* touches = engine::Director::getInstance()->getEventDispatcher();
    const engine::Vec2 at(30, 900);
    touches->dispatchTouchBegan(0, at);
    for (size_t i = 0; i <= ReplayLimits::MAX_TOUCHES; ++i) touches->dispatchTouchMoved(0, at);
    touches->dispatchTouchEnded(0, at);
    EXPECT_FALSE(recording.isRecording());
    size_t notices = 0;
    for (const std::string& line : log.lines()) notices += line.find("cannot be proven") != std::string::npos;
    EXPECT_EQ(notices, 1u);
    // The game goes on and is left for a new one: nothing is handed on for it.
    for (int i = 0; i < 60; ++i) session.step();
    SceneManager::getInstance()->toGameScene();
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(recording.isRecording());
}

} // namespace
} // namespace scenetest
