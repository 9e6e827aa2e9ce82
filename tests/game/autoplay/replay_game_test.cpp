// A recorded game played back: from game start to the loss, the same touches on the same
// frames end in the same grid, score, coins and level, twice in one process and as stored.
#include "GameSceneFixture.h"

#include "autoplay/GameBot.h"
#include "autoplay/GameSession.h"
#include "autoplay/GameStateHash.h"
#include "autoplay/ReplayRecorder.h"
#include "data/Constant.h"
#include "manager/ScoreManager.h"

#include <cinttypes>
#include <cstdio>

namespace scenetest {
namespace {

class ReplayGameTest : public GameSceneTest {
protected:
    // Plays the replay from game start to the loss (or its last frame) and hashes the end.
    uint64_t playBack(const Replay& replay, long* framesRun = nullptr) {
        GameSession session(replay.player, replay.startSeconds, replay.frameSeconds);
        session.start();
        session.play(replay);
        const long ran = session.runUntilLost(replay.frames + 1);
        if (framesRun != nullptr) *framesRun = ran;
        EXPECT_TRUE(GameSession::isLost());
        return hashGameState(*dm());
    }
    void freshWorld() {
        TearDown();
        SetUp();
    }
};

// The stored game, the hash of its end and its score: kept in tests/CMakeLists.txt, where the
// phone path's JVM test reads them too. They change whenever the rules, the tables or the
// game's use of random numbers change: then look at why, and store the new values there
// (GAME_RECORD_REPLAY=1 rewrites the file and prints them).
const char* const STORED_REPLAY = GAME_STORED_REPLAY;
constexpr uint64_t STORED_HASH = GAME_STORED_REPLAY_HASH;
constexpr int STORED_SCORE = GAME_STORED_REPLAY_SCORE;

TEST_F(ReplayGameTest, TheStoredGameEndsTheSameTwiceInOneProcessAndAsStored) {
    Replay replay;
    if (std::getenv("GAME_RECORD_REPLAY") != nullptr) {
        ReplayPlayerSetup player;
        player.skill = 3;
        GameSession session(player, START_SECONDS, 1.0f / 60.0f);
        ReplayRecorder recorder;
        GameBot bot;
        session.setBot(&bot);
        session.start();
        recorder.start(player, START_SECONDS, 1.0f / 60.0f);
        session.runUntilLost(60L * 60 * 40);
        recorder.stop();
        ASSERT_TRUE(saveReplayFile(recorder.replay(), STORED_REPLAY));
        std::printf("recorded hash 0x%016" PRIx64 ", score %d\n", hashGameState(*dm()),
                    ScoreManager::getInstance()->getScore());
        freshWorld();
    }
    ASSERT_TRUE(loadReplayFile(STORED_REPLAY, replay));
    ASSERT_GT(replay.touches.size(), 20u);
    long firstRun = 0;
    const uint64_t first = playBack(replay, &firstRun);
    const int firstScore = ScoreManager::getInstance()->getScore();
    EXPECT_GT(firstScore, 0);
    freshWorld();
    long secondRun = 0;
    const uint64_t second = playBack(replay, &secondRun);
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstRun, secondRun);
    EXPECT_EQ(ScoreManager::getInstance()->getScore(), firstScore);
    EXPECT_EQ(first, STORED_HASH) << std::hex << "hash 0x" << first;
    EXPECT_EQ(firstScore, STORED_SCORE);
}

TEST_F(ReplayGameTest, ARecordingMadeWhilePlayingPlaysBackToTheSameEnd) {
    // Not the first game of its run: an earlier game left its level base behind.
    ReplayPlayerSetup player;
    player.skill = 5;
    player.bestScore = 2500;
    player.previousLevelBase = 2000;
    Constant::BASE_LEVEL = player.previousLevelBase;
    Replay recorded;
    uint64_t live = 0;
    {
        GameSession session(player, START_SECONDS + 77, 1.0f / 60.0f);
        ReplayRecorder recorder;
        GameBot bot;
        session.setBot(&bot);
        session.start();
        recorder.start(player, START_SECONDS + 77, 1.0f / 60.0f);
        session.runUntilLost(60L * 60 * 40);
        recorder.stop();
        ASSERT_TRUE(GameSession::isLost());
        live = hashGameState(*dm());
        recorded = recorder.replay();
    }
    freshWorld();
    ASSERT_EQ(Constant::BASE_LEVEL, 0);
    // Through the file, as the desktop game would keep it.
    Replay read;
    ASSERT_TRUE(parseReplay(writeReplay(recorded), read));
    EXPECT_EQ(playBack(read), live);
}

} // namespace
} // namespace scenetest
