// The monkey's event list as a file: the player a run started as goes with it, the first
// version (a new player always) still reads, and a wrong line is named.
#include "autoplay/MonkeyEvents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes the list to text with writeMonkeyEvents and reads that text back with parseMonkeyEvents,
// so a field that only one of the two handles shows up as a difference.
TEST(MonkeyEventsTest, TheRunsPlayerAndItsEventsComeBackAsWritten) {
    MonkeyEventList list;
    list.seed = 846;
    list.player = MonkeyPlayer::RETURNING;
    list.frames = 5013;
    list.events.push_back({12, MonkeyEvent::TOUCH_BEGAN, 3, 120.5f, 640.25f, 0});
    // A server event carries its meaning in the last field, value. Its touch id and position are
    // zero.
    list.events.push_back({14, MonkeyEvent::SERVER, 0, 0, 0, MonkeyEvent::SERVER_SLOW});
    MonkeyEventList read;
    std::string error;
    // An ASSERT, since the checks below mean nothing on a list that was not read. The parser's own
    // message is printed on failure.
    ASSERT_TRUE(parseMonkeyEvents(writeMonkeyEvents(list), read, &error)) << error;
    EXPECT_EQ(read.seed, 846u);
    EXPECT_EQ(read.player, MonkeyPlayer::RETURNING);
    EXPECT_EQ(read.frames, 5013);
    // Must hold before events[0] and events[1] are indexed.
    ASSERT_EQ(read.events.size(), 2u);
    EXPECT_EQ(read.events[0].touchId, 3);
    EXPECT_FLOAT_EQ(read.events[0].y, 640.25f);
    EXPECT_EQ(read.events[1].value, MonkeyEvent::SERVER_SLOW);
}

TEST(MonkeyEventsTest, FilesAreReadByVersionAndAWrongLineIsNamed) {
    struct Case {
        const char* text;
        bool reads;
        MonkeyPlayer player;
        const char* error;
    };
    const Case cases[] = {
        // The first version has no player line: its runs started as new players.
        {"stackfall-monkey 1\nseed 3\nframes 10\nevent 2 began 1 5 6 0\nend\n", true, MonkeyPlayer::NEW, ""},
        {"stackfall-monkey 2\nseed 3\nplayer new\nframes 10\nend\n", true, MonkeyPlayer::NEW, ""},
        {"stackfall-monkey 2\nseed 3\nplayer returning\nframes 10\nend\n", true, MonkeyPlayer::RETURNING, ""},
        {"stackfall-monkey 2\nseed 3\nplayer guide-at-loss\nframes 10\nend\n", true, MonkeyPlayer::GUIDE_AT_LOSS, ""},
        {"stackfall-monkey 2\nseed 3\nplayer board-regular\nframes 10\nend\n", true, MonkeyPlayer::BOARD_REGULAR, ""},
        {"stackfall-monkey 1\nseed 3\nplayer returning\nframes 10\nend\n", false, MonkeyPlayer::NEW, "line 3: unknown line player"},
        {"stackfall-monkey 2\nseed 3\nplayer old\nframes 10\nend\n", false, MonkeyPlayer::NEW,
         "line 3: a player is new, returning, guide-at-loss or board-regular"},
        {"stackfall-monkey 3\nseed 3\nend\n", false, MonkeyPlayer::NEW, "line 1: not a monkey event list of version 1 to 2"},
        {"stackfall-monkey 0\nseed 3\nend\n", false, MonkeyPlayer::NEW, "line 1: not a monkey event list of version 1 to 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh list and error for each row, so that nothing read from one text can satisfy the
        // next.
        MonkeyEventList read;
        std::string error;
        EXPECT_EQ(parseMonkeyEvents(c.text, read, &error), c.reads);
        EXPECT_EQ(error, c.error);
        // In a refused row the player is only a filler and is not compared.
        if (c.reads) {
            EXPECT_EQ(read.player, c.player);
        }
    }
}

} // namespace
