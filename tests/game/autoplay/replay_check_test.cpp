// The score checker: a recorded game re-simulated headless is verified when the claim is its
// score, and every other case is refused with its fixed reason and the frame where it parted.
#include "autoplay/Replay.h"
#include "autoplay/ReplayCheck.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace {

const char* const STORED_REPLAY = GAME_STORED_REPLAY;
constexpr int STORED_SCORE = GAME_STORED_REPLAY_SCORE;

Replay storedGame() {
    Replay replay;
    EXPECT_TRUE(loadReplayFile(STORED_REPLAY, replay));
    return replay;
}

TEST(ReplayCheckTest, TheStoredGameIsVerifiedAtItsScoreAndRefusedAtAnother) {
    ReplayChecker checker(GAME_TEST_RESOURCES_DIR);
    ASSERT_EQ(checker.tablesHash().size(), 16u);
    const Replay replay = storedGame();
    const std::string text = writeReplay(replay);

    const ReplayVerdict honest = checker.check(text, ReplayClaim{1, STORED_SCORE});
    EXPECT_TRUE(honest.verified) << honest.reason << " at " << honest.partedFrame;
    EXPECT_EQ(honest.reason, "");
    EXPECT_EQ(honest.score, STORED_SCORE);
    EXPECT_GT(honest.level, 0);

    // The same checker again, a game after a game: the verdict does not depend on the first.
    const ReplayVerdict edited = checker.check(text, ReplayClaim{1, STORED_SCORE + 10});
    EXPECT_FALSE(edited.verified);
    EXPECT_EQ(edited.reason, "score differs");
    EXPECT_EQ(edited.score, STORED_SCORE);
    EXPECT_GT(edited.partedFrame, 0);
    EXPECT_LE(edited.partedFrame, replay.frames);
}

TEST(ReplayCheckTest, UnreadableAndOverlongReplaysAreRefusedWithoutPlaying) {
    engine::ScopedLogCapture quiet;
    ReplayChecker checker(GAME_TEST_RESOURCES_DIR);
    const ReplayVerdict garbage = checker.check("not a replay\n", ReplayClaim{1, 100});
    EXPECT_FALSE(garbage.verified);
    EXPECT_EQ(garbage.reason, "unreadable");
    EXPECT_EQ(garbage.detail, "line 1: not a replay file");

    const Replay replay = storedGame();
    ReplayCheckLimits limits;
    limits.maxFrames = replay.frames - 1;
    const ReplayVerdict overlong = checker.check(writeReplay(replay), ReplayClaim{1, STORED_SCORE}, limits);
    EXPECT_FALSE(overlong.verified);
    EXPECT_EQ(overlong.reason, "too long");
    EXPECT_EQ(overlong.partedFrame, limits.maxFrames);
}

TEST(ReplayCheckTest, TablesThatCannotBeReadVerifyNothing) {
    engine::ScopedLogCapture quiet;
    ReplayChecker checker("/nonexistent-assets-folder/");
    EXPECT_EQ(checker.tablesHash(), "");
    const ReplayVerdict verdict = checker.check(writeReplay(storedGame()), ReplayClaim{1, STORED_SCORE});
    EXPECT_FALSE(verdict.verified);
    EXPECT_EQ(verdict.reason, "unknown tables");
}

} // namespace
