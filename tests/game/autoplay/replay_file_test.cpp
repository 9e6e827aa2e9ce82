// The replay file: written and read back exactly, and damaged files refused with their line.
#include "autoplay/Replay.h"

#include <gtest/gtest.h>

namespace {

Replay sampleReplay() {
    Replay replay;
    replay.startSeconds = 1700000123.25;
    replay.frameSeconds = 1.0f / 60.0f;
    replay.player = {350, 2500, 7, true, false, 2000};
    replay.frames = 400;
    replay.touches = {{41, ReplayTouch::BEGAN, 142.5f, 200.1f},
                      {42, ReplayTouch::MOVED, 142.5f, 220.3f},
                      {42, ReplayTouch::ENDED, 1.0f / 3.0f, 239.99f}};
    return replay;
}

TEST(ReplayFileTest, AReplayReadsBackBitForBit) {
    const Replay written = sampleReplay();
    Replay read;
    std::string error;
    ASSERT_TRUE(parseReplay(writeReplay(written), read, &error)) << error;
    EXPECT_EQ(read.startSeconds, written.startSeconds);
    EXPECT_EQ(read.frameSeconds, written.frameSeconds);
    EXPECT_EQ(read.player.coins, 350);
    EXPECT_EQ(read.player.bestScore, 2500);
    EXPECT_EQ(read.player.skill, 7);
    EXPECT_TRUE(read.player.shootGuidePending);
    EXPECT_FALSE(read.player.skillGuidePending);
    EXPECT_EQ(read.player.previousLevelBase, 2000);
    EXPECT_EQ(read.frames, 400);
    ASSERT_EQ(read.touches.size(), written.touches.size());
    for (size_t i = 0; i < read.touches.size(); ++i) {
        EXPECT_EQ(read.touches[i].frame, written.touches[i].frame);
        EXPECT_EQ(read.touches[i].phase, written.touches[i].phase);
        EXPECT_EQ(read.touches[i].x, written.touches[i].x);
        EXPECT_EQ(read.touches[i].y, written.touches[i].y);
    }
    // Writing what was read gives the same text.
    EXPECT_EQ(writeReplay(read), writeReplay(written));
}

TEST(ReplayFileTest, DamagedFilesAreRefusedWithTheLineThatIsWrong) {
    const std::string good = writeReplay(sampleReplay());
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "line 1: empty file"},
        {"something else 1\nend\n", "line 1: not a replay file"},
        {"stackfall-replay 3\nend\n", "line 1: unknown version 3"},
        {"stackfall-replay 1\nstep 0\nend\n", "line 2: bad step"},
        {"stackfall-replay 1\ntouch 5 pressed 1 2\nend\n", "line 2: bad touch"},
        {"stackfall-replay 1\ntouch -1 began 1 2\nend\n", "line 2: bad touch"},
        {"stackfall-replay 1\ntouch 5 began 1 2\ntouch 4 ended 1 2\nend\n", "line 3: touches out of order"},
        {"stackfall-replay 1\nplayer 1 2\nend\n", "line 2: bad player"},
        {"stackfall-replay 1\nspeed 3\nend\n", "line 2: unknown line \"speed\""},
        {"stackfall-replay 1\nframes 3\n", "line 2: missing \"end\""},
        {"stackfall-replay 1\nlevelbase -5\nend\n", "line 2: bad levelbase"},
        {good + "touch 500 began 1 1\n", "line 11: text after \"end\""},
    };
    for (const Case& c : cases) {
        Replay out = sampleReplay();
        out.frames = 77;
        std::string error;
        EXPECT_FALSE(parseReplay(c.text, out, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(out.frames, 77) << "a refused file leaves the output alone";
    }
}

TEST(ReplayFileTest, CommentsBlankLinesAndWindowsLineEndsAreRead) {
    Replay read;
    std::string error;
    ASSERT_TRUE(parseReplay("stackfall-replay 1\r\n# a comment\r\n\r\nframes 9\r\nend\r\n", read, &error)) << error;
    EXPECT_EQ(read.frames, 9);
}

} // namespace
