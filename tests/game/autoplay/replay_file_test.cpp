// The replay file: written and read back exactly, and damaged files refused with their line.
#include "autoplay/Replay.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Builds replays in memory, writes them to text with writeReplay, reads them back with
// parseReplay, and compares the result exactly, first for version 1 and then for version 2. Faulty
// texts come from editing that good text or from short literals, and go through expectRefused,
// which checks the message, its line number and that the output is left alone. The version 2
// sample extends the version 1 sample, so a change to either moves the line numbers that the
// refusal tables expect. The last test skips the text and hands seed reads and host events
// straight to firstImpossibleSeedRead, which judges them against the replay's start time and
// steps.
Replay sampleReplay() {
    Replay replay;
    // A quarter of a second has an exact binary form, so a difference after reading back comes
    // from the text and not from this literal.
    replay.startSeconds = 1700000123.25;
    replay.frameSeconds = 1.0f / 60.0f;
    // The order is coins, best score, skill, shoot guide pending, skill guide pending, previous
    // level base. The two flags differ, so a reader or writer that swapped them would fail the
    // read-back test.
    replay.player = {350, 2500, 7, true, false, 2000};
    replay.frames = 400;
    // Two touches share frame 42, so equal frames have to be accepted and kept in list order. One
    // third has no finite decimal form, so it reads back equal only if the writer gives enough
    // digits to restore the same float.
    replay.touches = {{41, ReplayTouch::BEGAN, 142.5f, 200.1f},
                      {42, ReplayTouch::MOVED, 142.5f, 220.3f},
                      {42, ReplayTouch::ENDED, 1.0f / 3.0f, 239.99f}};
    return replay;
}

// The text refused with the message, and the output left as it was.
void expectRefused(const std::string& text, const std::string& expected) {
    // Some refused texts are as long as the reader's size caps, so a failure prints just the first
    // and last 300 characters of a text over 600.
    const std::string shown = text.size() <= 600 ? text : text.substr(0, 300) + "\n...\n" + text.substr(text.size() - 300);
    Replay out = sampleReplay();
    // 77 differs from the 400 frames of the sample, so a parser that filled the output before it
    // found the fault would be noticed. This count stands for the whole output; the other fields
    // are not compared.
    out.frames = 77;
    std::string error;
    EXPECT_FALSE(parseReplay(text, out, &error)) << shown;
    EXPECT_EQ(error, expected) << shown;
    EXPECT_EQ(out.frames, 77) << "a refused file leaves the output alone";
}

// Floats are compared with EXPECT_EQ and no tolerance, since playback depends on the exact step
// and position. Comparing the two written texts at the end also covers fields that have no check
// of their own here.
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
    // The sizes must match before the loop, which indexes both lists by the length of the one that
    // was read.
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
    for (const Case& c : cases) expectRefused(c.text, c.error);
}

// The carriage return has to go before a line is compared, or "end\r" would not count as the end.
// The text gives no setting but the frame count, which is enough in version 1, while a version 2
// file is refused when a setting is missing.
TEST(ReplayFileTest, CommentsBlankLinesAndWindowsLineEndsAreRead) {
    Replay read;
    std::string error;
    ASSERT_TRUE(parseReplay("stackfall-replay 1\r\n# a comment\r\n\r\nframes 9\r\nend\r\n", read, &error)) << error;
    EXPECT_EQ(read.frames, 9);
}

} // namespace

namespace {

// A version 2 replay as a phone records it: uneven steps, seed reads, checkpoints, its end.
Replay sampleReplayTwo() {
    Replay replay = sampleReplay();
    // Start time, player, frame count and touches come from the version 1 sample; with the version
    // set to 2, the writer also puts out the fields filled in below.
    replay.version = 2;
    replay.gameVersion = "0.1";
    replay.tablesHash = "074183258d9893d6";
    // The runs must add up to the frame count taken from sampleReplay: 120 + 1 + 279 = 400.
    // Changing one without the other makes the reader refuse the sample.
    replay.steps = {{120, 1.0f / 60.0f}, {1, 0.0333333351f}, {279, 1.0f / 60.0f}};
    replay.frameSeconds = 1.0f / 60.0f;
    // The two kinds use different units: a SHOT read is in milliseconds and a GAME_OVER read in
    // whole seconds. Frame 399 is the last of the 400, and the award tests rely on the loss being
    // there.
    replay.seedReads = {{42, ReplaySeedRead::SHOT, 1700000124025}, {399, ReplaySeedRead::GAME_OVER, 1700000130}};
    // The second hash has its top bit set, so it would not survive being read as a signed 64-bit
    // number. Checkpoint frames must rise strictly: the reader refuses two checks on frame 300.
    replay.checkpoints = {{0, 0x0123456789abcdefull, 0}, {300, 0xfedcba9876543210ull, 120}};
    // The small hash is written with its leading zeros, as 16 hex digits, so this covers the
    // padding as well as the value.
    replay.final = {true, 180, 3, 40, 0x00000000000000ffull};
    return replay;
}

// The text of sampleReplayTwo with one line replaced (the first starting with `key`), or with
// a line added before "end" when `key` is empty.
std::string replayTwoWith(const std::string& key, const std::string& line) {
    std::string text = writeReplay(sampleReplayTwo());
    if (key.empty()) return text.substr(0, text.size() - 4) + line + "\nend\n";
    // The search takes in the line break before the key and the space after it, so it matches a
    // whole first word and cannot hit the header. The key must be present: if it is not found,
    // adding 1 to npos wraps to 0 and the header would be replaced instead.
    const size_t at = text.find("\n" + key + " ") + 1;
    const size_t end = text.find('\n', at);
    // The old line break is kept because the tail starts at it, so replacing a line with a single
    // line leaves the later line numbers as they were.
    return text.substr(0, at) + line + text.substr(end);
}

TEST(ReplayFileTest, AVersionTwoReplayReadsBackBitForBit) {
    const Replay written = sampleReplayTwo();
    Replay read;
    std::string error;
    ASSERT_TRUE(parseReplay(writeReplay(written), read, &error)) << error;
    EXPECT_EQ(read.version, 2);
    EXPECT_EQ(read.gameVersion, "0.1");
    EXPECT_EQ(read.tablesHash, written.tablesHash);
    ASSERT_EQ(read.steps.size(), 3u);
    EXPECT_EQ(read.steps[1].frames, 1);
    EXPECT_EQ(read.steps[1].seconds, 0.0333333351f);
    ASSERT_EQ(read.seedReads.size(), 2u);
    EXPECT_EQ(read.seedReads[0].value, 1700000124025);
    EXPECT_EQ(read.seedReads[1].kind, ReplaySeedRead::GAME_OVER);
    ASSERT_EQ(read.checkpoints.size(), 2u);
    EXPECT_EQ(read.checkpoints[1].stateHash, 0xfedcba9876543210ull);
    EXPECT_EQ(read.checkpoints[1].score, 120);
    EXPECT_TRUE(read.final.present);
    EXPECT_EQ(read.final.coins, 40);
    EXPECT_EQ(read.final.stateHash, 0xffull);
    EXPECT_EQ(writeReplay(read), writeReplay(written));
    // Each frame's step, by look-up and by walking the runs.
    EXPECT_EQ(read.stepOf(119), 1.0f / 60.0f);
    // Frames count from 0, so the first run covers 0 to 119, the run of one is frame 120, and the
    // third run starts at 121.
    EXPECT_EQ(read.stepOf(120), 0.0333333351f);
    EXPECT_EQ(read.stepOf(121), 1.0f / 60.0f);
    ReplayStepCursor cursor(read);
    // Goes three frames past the end, 400 to 402, so the cursor and the look-up must also agree on
    // the step once the runs are used up.
    for (long frame = 0; frame < read.frames + 3; ++frame) EXPECT_EQ(cursor.next(), read.stepOf(frame)) << frame;
}

// A phone or an editor may add comments, blank lines and Windows line ends anywhere after the
// first line: each mix reads as the plain text does (in the sanitizer build too, where a read
// past a line or an unset value shows).
TEST(ReplayFileTest, CommentsBlankLinesAndCarriageReturnsMixedAnywhereInAVersionTwoFileAreRead) {
    const std::string plain = writeReplay(sampleReplayTwo());
    const auto withEveryLineEnd = [&](const std::string& end) {
        std::string text;
        for (const char c : plain) text += c == '\n' ? end : std::string(1, c);
        return text;
    };
    // The insertion goes behind the first line break because the header has to stay the first line
    // of the file.
    const auto afterFirstLine = [&](const std::string& inserted, const std::string& text) {
        const size_t at = text.find('\n') + 1;
        return text.substr(0, at) + inserted + text.substr(at);
    };
    // Blank lines and comments may follow "end", although other text there is refused. Dropping
    // the final character of the CR LF text leaves a bare carriage return, which must still be
    // taken off the closing "end".
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"comment, blank, carriage return", afterFirstLine("# a comment\n\n\r\n", plain)},
        {"carriage return, comment, blank", afterFirstLine("\r\n#\r\n\n", plain)},
        {"every line ending in CR LF, a comment and a blank line", afterFirstLine("#c\r\n\r\n", withEveryLineEnd("\r\n"))},
        {"comment and blank line after the end", plain + "# after\r\n\r\n"},
        {"a last line without its line end", plain.substr(0, plain.size() - 1)},
        {"a last line ending in a carriage return only", withEveryLineEnd("\r\n").substr(0, withEveryLineEnd("\r\n").size() - 1)},
        {"a comment last, without its line end", plain + "#\r"},
        {"a lone carriage return last", plain + "\r"},
        {"spaces and a tab on lines of their own, before and after the end", afterFirstLine(" \r\n\t\n", plain) + "  \t\r\n \n"},
    };
    for (const auto& [what, text] : cases) {
        Replay read;
        std::string error;
        EXPECT_TRUE(parseReplay(text, read, &error)) << what << ": " << error;
        // Comments and line ends are not kept by the reader, so writing the result must give back
        // the plain text exactly; this compares the whole replay at once.
        EXPECT_EQ(writeReplay(read), plain) << what;
    }
}

// The expected numbers follow the order the sample is written in: header 1, game 2, tables 3,
// start 4, player 5, levelbase 6, frames 7, steps 8 to 10, seeds 11 and 12, touches 13 to 15,
// checks 16 and 17, final 18, end 19. Adding a line to the sample shifts the numbers after it.
TEST(ReplayFileTest, DamagedOrHostileVersionTwoFilesAreRefusedWithTheLineThatIsWrong) {
    struct Case {
        std::string text;
        std::string error;
    };
    // With its "# " this is two bytes over the limit. It is a comment and refused all the same, so
    // the length has to be checked before comments are skipped.
    const std::string longLine = "# " + std::string(ReplayLimits::MAX_LINE_BYTES, 'x');
    // The sample holds three touches; the touch past the cap is refused.
    std::string manyTouches;
    // Frame 399 is the last one, so these touches are in order and in range, and the cap is what
    // stops them. Three places are taken by the sample, so the first MAX_TOUCHES - 3 added lines
    // fit and the next, at 19 + MAX_TOUCHES - 3, is refused.
    for (size_t i = 0; i <= ReplayLimits::MAX_TOUCHES; ++i) manyTouches += "touch 399 moved 1 1\n";
    const Case cases[] = {
        {replayTwoWith("tables", "# no tables"), "line 19: a setting is missing"},
        {replayTwoWith("tables", "tables 074183258D9893D6"), "line 3: bad tables"},
        {replayTwoWith("tables", "tables 0741"), "line 3: bad tables"},
        {replayTwoWith("game", "game ../../etc/passwd"), "line 2: bad game"},
        {replayTwoWith("start", "start nan"), "line 4: bad start"},
        {replayTwoWith("start", "start 1e300"), "line 4: bad start"},
        {replayTwoWith("", "start 1700000000"), "line 19: repeated \"start\""},
        {replayTwoWith("player", "player 350 2500 9 1 0"), "line 5: bad player"},
        {replayTwoWith("player", "player -1 2500 7 1 0"), "line 5: bad player"},
        {replayTwoWith("player", "player 350 2500 7 2 0"), "line 5: bad player"},
        {replayTwoWith("levelbase", "levelbase 2500"), "line 6: bad levelbase"},
        {replayTwoWith("frames", "frames 99999999999999999999"), "line 7: bad frames"},
        {replayTwoWith("frames", "frames 401"), "line 19: steps cover 400 frames, not 401"},
        {replayTwoWith("steps", "steps 0 0.0166666675"), "line 8: bad steps"},
        {replayTwoWith("steps", "steps 9223372036854775807 0.0166666675"), "line 8: bad steps"},
        {replayTwoWith("steps", "steps 120 inf"), "line 8: bad steps"},
        {replayTwoWith("steps", "steps 120 -0.01"), "line 8: bad steps"},
        {replayTwoWith("steps", "steps 120 2"), "line 8: bad steps"},
        {replayTwoWith("steps", "steps 120 0.0166666675 7"), "line 8: bad steps"},
        {replayTwoWith("seed", "seed 42 dice 5"), "line 11: bad seed"},
        {replayTwoWith("seed", "seed 42 shot 99999999999999999"), "line 11: bad seed"},
        {replayTwoWith("seed", "seed 42 over 1700000000000"), "line 11: bad seed"},
        {replayTwoWith("seed", "seed 500 shot 1700000124025"), "line 12: seeds out of order"},
        {replayTwoWith("touch", "touch 41 began 1e9 200"), "line 13: bad touch"},
        {replayTwoWith("touch", "touch 41 began nan 200"), "line 13: bad touch"},
        {replayTwoWith("touch", "touch 41 began 142.5x 200"), "line 13: bad touch"},
        {replayTwoWith("", "touch 400 ended 1 1"), "line 20: touch after the end"},
        {replayTwoWith("check", "check 0 0123456789abcdeg 0"), "line 16: bad check"},
        {replayTwoWith("check", "check 300 0123456789abcdef 0"), "line 17: checks out of order"},
        {replayTwoWith("final", "final 180 3 40"), "line 18: bad final"},
        {replayTwoWith("", "final 180 3 40 00000000000000ff"), "line 19: repeated \"final\""},
        {replayTwoWith("", "step 0.5"), "line 19: unknown line \"step\""},
        {replayTwoWith("", "touch 1 moved 1 1 1 1 1 1 1 1"), "line 19: too many fields"},
        {replayTwoWith("", longLine), "line 19: line too long"},
        {replayTwoWith("", manyTouches), "line " + std::to_string(19 + ReplayLimits::MAX_TOUCHES - 3) + ": too many touches"},
        {std::string(ReplayLimits::MAX_TEXT_BYTES + 1, '#'), "line 1: the file is larger than a replay may be"},
        {"stackfall-replay 1\ntouch 5 began inf 2\nend\n", "line 2: bad touch"},
        {"stackfall-replay 1\ntouch 5 began 1 2 second\nend\n", "line 2: bad touch"},
        {"stackfall-replay 1\ntouch 5 began 1 2 99999999999\nend\n", "line 2: bad touch"},
        {"stackfall-replay 1\ntouch 5 began 1 2 3 4\nend\n", "line 2: bad touch"},
        {"stackfall-replay 1\nplayer 1 2 0 0 0\nend\n", "line 2: bad player"},
    };
    for (const Case& c : cases) expectRefused(c.text, c.error);
}

TEST(ReplayFileTest, AnAdvertsAwardReadsBackAfterItsLossAndEveryOtherIsRefused) {
    // The sample's game-over screen came at frame 399 (its `over` read), the last frame.
    Replay read;
    std::string error;
    ASSERT_TRUE(parseReplay(replayTwoWith("", "award 399 continue"), read, &error)) << error;
    ASSERT_EQ(read.awards.size(), 1u);
    EXPECT_EQ(read.awards[0].frame, 399);
    EXPECT_EQ(read.awards[0].kind, ReplayAward::CONTINUE);
    const std::string written = writeReplay(read);
    // The line breaks on both sides make this match a complete line, not part of a longer one.
    EXPECT_NE(written.find("\naward 399 continue\n"), std::string::npos);
    Replay again;
    ASSERT_TRUE(parseReplay(written, again, &error)) << error;
    EXPECT_EQ(writeReplay(again), written);
    // `read` still holds the award from the first parse, so the empty list below also shows that a
    // successful parse replaces the old contents and does not add to them.
    ASSERT_TRUE(parseReplay(writeReplay(sampleReplayTwo()), read, &error)) << error;
    EXPECT_TRUE(read.awards.empty()) << "a file without awards reads as before";

    std::string manyAwards;
    for (size_t i = 0; i <= ReplayLimits::MAX_AWARDS; ++i) manyAwards += "award 399 continue\n";
    // replayTwoWith puts its own line break behind the text, so the last one is dropped here.
    manyAwards.pop_back();
    const std::pair<std::string, std::string> cases[] = {
        {replayTwoWith("", "award 398 continue"), "line 20: award at frame 398 with no loss before it"},
        {replayTwoWith("", "award 399 continue\naward 399 continue"), "line 21: a second award for one loss at frame 399"},
        {replayTwoWith("", "award 400 continue"), "line 20: award after the end"},
        {replayTwoWith("", "award 399 continue\naward 12 continue"), "line 20: awards out of order"},
        {replayTwoWith("", "award -1 continue"), "line 19: bad award"},
        {replayTwoWith("", "award 99999999999 continue"), "line 19: bad award"},
        {replayTwoWith("", "award 399 coins"), "line 19: bad award"},
        {replayTwoWith("", "award 399"), "line 19: bad award"},
        {replayTwoWith("", manyAwards), "line " + std::to_string(19 + ReplayLimits::MAX_AWARDS) + ": too many awards"},
        {"stackfall-replay 1\naward 3 continue\nend\n", "line 2: unknown line \"award\""},
    };
    for (const auto& [text, expected] : cases) expectRefused(text, expected);
}

TEST(ReplayFileTest, AdvertReadsAndHostEventsReadBackAndHostileOnesAreRefusedWithTheirLine) {
    // The sample's offer came at frame 399 (its `over` read), the last frame; the finger down
    // when the app left was cancelled.
    const std::string noted = "touch 200 cancelled 10 20\nadverts 399 1\nadverts 399 0\nhost 12 back\nhost 200 "
                              "background\nhost 200 foreground\nhost 260 pause";
    Replay read;
    std::string error;
    // Order is kept within one kind of line, not across kinds: host 12 may follow adverts 399, and
    // touch 200 may come after the final line, since the sample's last touch is on frame 42.
    ASSERT_TRUE(parseReplay(replayTwoWith("", noted), read, &error)) << error;
    ASSERT_EQ(read.advertsReads.size(), 2u);
    EXPECT_EQ(read.advertsReads[0].frame, 399);
    EXPECT_TRUE(read.advertsReads[0].canShow);
    EXPECT_FALSE(read.advertsReads[1].canShow);
    ASSERT_EQ(read.hostEvents.size(), 4u);
    EXPECT_EQ(read.hostEvents[0].kind, ReplayHostEvent::BACK_KEY);
    EXPECT_EQ(read.hostEvents[1].kind, ReplayHostEvent::BACKGROUND);
    EXPECT_EQ(read.hostEvents[2].kind, ReplayHostEvent::FOREGROUND);
    EXPECT_EQ(read.hostEvents[3].kind, ReplayHostEvent::PAUSE_KEY);
    EXPECT_EQ(read.hostEvents[3].frame, 260);
    EXPECT_EQ(read.touches.back().phase, ReplayTouch::CANCELLED);
    const std::string written = writeReplay(read);
    EXPECT_NE(written.find("\ntouch 200 cancelled 10 20\n"), std::string::npos);
    // One search over three lines fixes the layout too: the adverts reads keep their order within
    // a frame, and the host events come straight after them.
    EXPECT_NE(written.find("\nadverts 399 1\nadverts 399 0\nhost 12 back\n"), std::string::npos);
    Replay again;
    ASSERT_TRUE(parseReplay(written, again, &error)) << error;
    EXPECT_EQ(writeReplay(again), written);
    ASSERT_TRUE(parseReplay(writeReplay(sampleReplayTwo()), read, &error)) << error;
    EXPECT_TRUE(read.advertsReads.empty() && read.hostEvents.empty()) << "a file without them reads as before";

    const auto repeated = [](const std::string& line, size_t count) {
        std::string lines;
        for (size_t i = 0; i < count; ++i) lines += line + "\n";
        // Takes off the last line break, as replayTwoWith adds one. `count` must be at least 1,
        // because pop_back on an empty string is undefined.
        lines.pop_back();
        return lines;
    };
    // The added lines start at line 19; a whole file's faults are told at its "end".
    // (A version 1 file may hold a cancelled touch too: the phase is the touch's own.)
    const std::pair<std::string, std::string> cases[] = {
        {replayTwoWith("", "adverts 300 1\nadverts 299 1"), "line 20: adverts out of order"},
        {replayTwoWith("", "adverts 400 1"), "line 20: adverts after the end"},
        {replayTwoWith("", "adverts 12 2"), "line 19: bad adverts"},
        {replayTwoWith("", "adverts 12 yes"), "line 19: bad adverts"},
        {replayTwoWith("", "adverts -1 1"), "line 19: bad adverts"},
        {replayTwoWith("", "adverts 12"), "line 19: bad adverts"},
        {replayTwoWith("", "adverts 12 1 1"), "line 19: bad adverts"},
        {replayTwoWith("", repeated("adverts 12 1", ReplayLimits::MAX_ADVERTS_READS + 1)),
         "line " + std::to_string(19 + ReplayLimits::MAX_ADVERTS_READS) + ": too many adverts"},
        {replayTwoWith("", "host 300 pause\nhost 299 background"), "line 20: host events out of order"},
        {replayTwoWith("", "host 400 foreground"), "line 20: host event after the end"},
        {replayTwoWith("", "host 12 home"), "line 19: bad host"},
        {replayTwoWith("", "host 12"), "line 19: bad host"},
        {replayTwoWith("", "host 99999999999 pause"), "line 19: bad host"},
        {replayTwoWith("", repeated("host 12 pause", ReplayLimits::MAX_HOST_EVENTS + 1)),
         "line " + std::to_string(19 + ReplayLimits::MAX_HOST_EVENTS) + ": too many host events"},
        {"stackfall-replay 1\nhost 3 pause\nend\n", "line 2: unknown line \"host\""},
        {"stackfall-replay 1\nadverts 3 1\nend\n", "line 2: unknown line \"adverts\""},
    };
    for (const auto& [text, expected] : cases) expectRefused(text, expected);
}

TEST(ReplayFileTest, SeedReadsTheClockCannotHaveGivenAreFound) {
    // Start 1700000123.25, 120 frames of 1/60 s, one of 1/30 s, then 1/60 s: frame 42 starts
    // at ...123.95, frame 100 at ...124.916, frame 300 at ...128.266.
    using Away = ReplayHostEvent;
    struct Case {
        const char* what;
        std::vector<ReplaySeedRead> reads;
        std::vector<ReplayHostEvent> events;
        // The frame of the first read that cannot be right, or -1 when the reads are all possible.
        long impossible;
    };
    // Frame 100 starts at 124.917, so a read of 124.000 is 0.917 s early and passes; frame 300
    // starts at 128.267, so 130 is 1.733 s late and fails. After a trip, frame 42 read at 200.000
    // sets a lateness of 76.05 s, which puts frame 100 at about 200.967: 201.400 is close enough,
    // 203.000 is not. BACKGROUND is what counts as a trip; FOREGROUND or a key alone excuses
    // nothing.
    const Case cases[] = {
        {"on time", {{42, ReplaySeedRead::SHOT, 1700000123950}, {399, ReplaySeedRead::GAME_OVER, 1700000129}}, {}, -1},
        {"within the slack", {{100, ReplaySeedRead::SHOT, 1700000124000}, {300, ReplaySeedRead::SHOT, 1700000129200}}, {}, -1},
        {"before the start", {{42, ReplaySeedRead::SHOT, 1700000122000}}, {}, 42},
        {"earlier than the steps put it", {{300, ReplaySeedRead::SHOT, 1700000126000}}, {}, 300},
        {"earlier than the read before", {{42, ReplaySeedRead::SHOT, 1700000124900}, {60, ReplaySeedRead::SHOT, 1700000124500}}, {}, 60},
        {"a second's read stands for its whole second", {{42, ReplaySeedRead::SHOT, 1700000124500}, {60, ReplaySeedRead::GAME_OVER, 1700000124}}, {}, -1},
        // Late with no trip away: a forger's delayed read.
        {"late by more than the slack", {{42, ReplaySeedRead::SHOT, 1700000200000}}, {}, 42},
        {"late in whole seconds", {{300, ReplaySeedRead::GAME_OVER, 1700000130}}, {}, 300},
        {"only the keys pressed", {{42, ReplaySeedRead::SHOT, 1700000200000}}, {{40, Away::PAUSE_KEY}, {41, Away::BACK_KEY}, {41, Away::FOREGROUND}}, 42},
        // The player was away: the first read after it may be late by any amount, and holds the
        // reads after it to its lateness.
        {"late after a trip away", {{42, ReplaySeedRead::SHOT, 1700000200000}, {100, ReplaySeedRead::SHOT, 1700000201400}}, {{30, Away::BACKGROUND}, {30, Away::FOREGROUND}}, -1},
        {"away in the read's own frame", {{42, ReplaySeedRead::SHOT, 1700000200000}}, {{42, Away::BACKGROUND}, {42, Away::FOREGROUND}}, -1},
        {"later again with no second trip", {{42, ReplaySeedRead::SHOT, 1700000200000}, {100, ReplaySeedRead::SHOT, 1700000203000}}, {{30, Away::BACKGROUND}, {30, Away::FOREGROUND}}, 100},
        {"later again after a second trip", {{42, ReplaySeedRead::SHOT, 1700000200000}, {100, ReplaySeedRead::SHOT, 1700000900000}}, {{30, Away::BACKGROUND}, {30, Away::FOREGROUND}, {90, Away::BACKGROUND}, {90, Away::FOREGROUND}}, -1},
        {"the trip after the late read explains nothing", {{42, ReplaySeedRead::SHOT, 1700000200000}}, {{43, Away::BACKGROUND}, {43, Away::FOREGROUND}}, 42},
        {"the trip explains the first read after it only", {{42, ReplaySeedRead::SHOT, 1700000124000}, {100, ReplaySeedRead::SHOT, 1700000200000}}, {{30, Away::BACKGROUND}, {30, Away::FOREGROUND}}, 100},
        {"early stays refused after a trip", {{300, ReplaySeedRead::SHOT, 1700000126000}}, {{30, Away::BACKGROUND}}, 300},
    };
    for (const Case& c : cases) {
        // A fresh sample for each case keeps the start time and steps that the times above are
        // worked out from; just the reads and host events are swapped.
        Replay replay = sampleReplayTwo();
        replay.seedReads = c.reads;
        replay.hostEvents = c.events;
        EXPECT_EQ(firstImpossibleSeedRead(replay), c.impossible) << c.what;
    }
}

} // namespace
