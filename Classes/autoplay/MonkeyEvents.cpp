/*
 * Turns a monkey run's event list into text and back. The writer puts a header, the seed, the
 * player and the frame count before the events and closes with an end line; the parser goes line
 * by line, picks the rule by the first word and builds a list of its own, which reaches the caller
 * once the whole text has passed. Both directions share one table of kind names and one function
 * for player names.
 */
#include "autoplay/MonkeyEvents.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace {
// The position of a name is the number of its MonkeyEvent::Kind, so the table and the enum must
// keep the same order and length. Names go into saved files: renaming one makes older lists fail
// with "no event kind". A name may hold no space, since the parser splits at them.
const char* const kNames[] = {"began", "moved", "ended", "pause-key", "back-key", "background",
                              "foreground", "network", "server", "advert"};
constexpr int kKindCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);
// The first version, still read: it has no player line, every run starts as a new player.
constexpr int kFirstVersion = 1;
} // namespace

const char* monkeyPlayerName(MonkeyPlayer player) {
    switch (player) {
    case MonkeyPlayer::RETURNING: return "returning";
    case MonkeyPlayer::GUIDE_AT_LOSS: return "guide-at-loss";
    case MonkeyPlayer::BOARD_REGULAR: return "board-regular";
    case MonkeyPlayer::NEW: break;
    }
    return "new";
}

// Compares with the names the writer uses, so the two directions cannot drift apart; a new player
// kind must be added to this list too, or its files are refused.
bool monkeyPlayerFromName(const std::string& name, MonkeyPlayer& out) {
    for (MonkeyPlayer player : {MonkeyPlayer::NEW, MonkeyPlayer::RETURNING, MonkeyPlayer::GUIDE_AT_LOSS, MonkeyPlayer::BOARD_REGULAR}) {
        if (name == monkeyPlayerName(player)) {
            out = player;
            return true;
        }
    }
    return false;
}

// A kind outside the table becomes "?", which the parser refuses as an unknown kind.
const char* monkeyEventName(MonkeyEvent::Kind kind) {
    const int at = static_cast<int>(kind);
    return at >= 0 && at < kKindCount ? kNames[at] : "?";
}

std::string writeMonkeyEvents(const MonkeyEventList& list) {
    std::string text = "stackfall-monkey " + std::to_string(MonkeyEventList::VERSION) + "\n";
    text += "seed " + std::to_string(list.seed) + "\n";
    text += std::string("player ") + monkeyPlayerName(list.player) + "\n";
    text += "frames " + std::to_string(list.frames) + "\n";
    char line[160];
    for (const MonkeyEvent& event : list.events) {
        // Nine significant digits bring a float back bit for bit, which an exact playback needs.
        // The longest possible line stays well under the 160 bytes.
        std::snprintf(line, sizeof line, "event %ld %s %d %.9g %.9g %d\n", event.frame, monkeyEventName(event.kind),
                      event.touchId, static_cast<double>(event.x), static_cast<double>(event.y), event.value);
        text += line;
    }
    text += "end\n";
    return text;
}

bool parseMonkeyEvents(const std::string& text, MonkeyEventList& out, std::string* error) {
    auto fail = [error](int lineNumber, const std::string& why) {
        if (error != nullptr) *error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    MonkeyEventList read;
    int version = 0;
    bool ended = false;
    while (std::getline(lines, line)) {
        ++number;
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (number == 1) {
            if (key != "stackfall-monkey" || !(words >> version) || version < kFirstVersion ||
                version > MonkeyEventList::VERSION)
                return fail(number, "not a monkey event list of version " + std::to_string(kFirstVersion) + " to " +
                                        std::to_string(MonkeyEventList::VERSION));
            continue;
        }
        // Empty lines are skipped before this test, so they may still follow the end line.
        if (ended) return fail(number, "text after end");
        if (key == "seed") {
            if (!(words >> read.seed)) return fail(number, "a seed needs a number");
        } else if (key == "player" && version > kFirstVersion) {
            std::string who;
            if (!(words >> who) || !monkeyPlayerFromName(who, read.player))
                return fail(number, "a player is new, returning, guide-at-loss or board-regular");
        } else if (key == "frames") {
            if (!(words >> read.frames) || read.frames < 0) return fail(number, "frames needs a count");
        } else if (key == "event") {
            MonkeyEvent event;
            std::string kind;
            if (!(words >> event.frame >> kind >> event.touchId >> event.x >> event.y >> event.value) || event.frame < 0)
                return fail(number, "an event is: event FRAME KIND ID X Y VALUE");
            int found = -1;
            for (int k = 0; k < kKindCount; ++k) {
                if (kind == kNames[k]) found = k;
            }
            if (found < 0) return fail(number, "no event kind " + kind);
            event.kind = static_cast<MonkeyEvent::Kind>(found);
            // Events of the same frame are accepted and keep their order in the file: frames 5, 5,
            // 7 pass, 5, 4 do not.
            if (!read.events.empty() && event.frame < read.events.back().frame)
                return fail(number, "events must come in frame order");
            read.events.push_back(event);
        } else if (key == "end") {
            ended = true;
        } else {
            return fail(number, "unknown line " + key);
        }
    }
    if (number == 0) return fail(1, "empty");
    // A list cut off on its way to the disk lacks this line and is refused.
    if (!ended) return fail(number, "no end line");
    out = std::move(read);
    return true;
}
