#pragma once
// What the monkey did, event by event, with the frame it came before: fingers down, moved and
// up (each with its own touch id), the pause and back keys, the app sent to the background
// and back, the network cut and restored, the game server's mood, how the next advert ends.
// A run is a function of its seed; its event list played back from a fresh start plays the
// same run, so a failure is saved as this list.
//
// The file is text of our own, like a replay: "stackfall-monkey 2", "seed N", "player WHO",
// "frames N", one "event FRAME KIND ..." line per event, then "end". Version 1 files (no player
// line: a new player) still read. Readers refuse other versions and name the line that is
// wrong.

#include <cstdint>
#include <string>
#include <vector>

struct MonkeyEvent {
    enum Kind { TOUCH_BEGAN,
                TOUCH_MOVED,
                TOUCH_ENDED,
                KEY_PAUSE,
                KEY_BACK,
                BACKGROUND,
                FOREGROUND,
                NETWORK,  // value 1 up, 0 cut
                SERVER,   // value: a ServerMood
                ADVERT }; // value: an AdvertEnding, for the adverts from now on
    enum ServerMood { SERVER_NORMAL = 0,
                      SERVER_SLOW = 1,
                      SERVER_SILENT = 2 };
    enum AdvertEnding { ADVERT_NORMAL = 0,
                        ADVERT_EARLY = 1,
                        ADVERT_LATE = 2,
                        ADVERT_TWICE = 3,
                        ADVERT_NEVER = 4 };
    long frame = 0;
    Kind kind = TOUCH_BEGAN;
    int touchId = 0;
    float x = 0;
    float y = 0;
    int value = 0;
};

// Who the run starts as: a new installation, a player stored on the phone by earlier games
// (the shooting guide seen, the skill guide still to come), that returning player whose
// games end as the energy bar passes the skill's cost, or that returning player who comes
// back to the world rank board again and again (see MonkeyPlayer.h).
enum class MonkeyPlayer { NEW,
                          RETURNING,
                          GUIDE_AT_LOSS,
                          BOARD_REGULAR };

struct MonkeyEventList {
    static constexpr int VERSION = 2;
    uint64_t seed = 0;
    MonkeyPlayer player = MonkeyPlayer::NEW;
    // Frames the run lasted.
    long frames = 0;
    std::vector<MonkeyEvent> events;
};

const char* monkeyEventName(MonkeyEvent::Kind kind);
// "new", "returning", "guide-at-loss" or "board-regular"; false when the name is none of them.
const char* monkeyPlayerName(MonkeyPlayer player);
bool monkeyPlayerFromName(const std::string& name, MonkeyPlayer& out);
std::string writeMonkeyEvents(const MonkeyEventList& list);
// False with a message naming the line when the text is not an event list of this version.
bool parseMonkeyEvents(const std::string& text, MonkeyEventList& out, std::string* error = nullptr);
