#pragma once
// A recorded game: what the player had before it started, the clock it started at, the frame
// step, and every touch with the frame it happened on. A game is a function of these: the
// grid is dealt from the clock at game start and the shoot brick's colours from the clock at
// every shot, and the clock moves exactly one frame step per frame.
//
// The file is text of our own (docs/replay-format.md): a header line with the version, one
// "key value..." line per setting, one "touch" line per touch event, and "end". Readers refuse
// other versions and report the line that is wrong.

#include <string>
#include <vector>

struct ReplayTouch {
    enum Phase { BEGAN,
                 MOVED,
                 ENDED };
    // Frames counted from game start: the touch is injected before frame `frame` runs.
    long frame = 0;
    Phase phase = BEGAN;
    float x = 0;
    float y = 0;
};

struct ReplayPlayerSetup {
    int coins = 0;
    int bestScore = 0;
    // The skill chosen for the game (1..8).
    int skill = 1;
    bool shootGuidePending = false;
    bool skillGuidePending = false;
    // The level base the previous game of the process left (Constant::BASE_LEVEL; 0 after
    // launch): game start takes its first colours from the stage after it.
    int previousLevelBase = 0;
};

struct Replay {
    static constexpr int VERSION = 1;
    // The clock at game start, seconds since the epoch.
    double startSeconds = 1'700'000'000.0;
    float frameSeconds = 1.0f / 60.0f;
    ReplayPlayerSetup player;
    std::vector<ReplayTouch> touches;
    // Frames the recording lasted (at least one past the last touch).
    long frames = 0;
};

// The replay as the text of its file.
std::string writeReplay(const Replay& replay);
// Reads the text of a file; false with a message naming the line when it is not a replay of
// this version (out is then left as it was).
bool parseReplay(const std::string& text, Replay& out, std::string* error = nullptr);

// Through the engine's files; false with a log line on failure.
bool saveReplayFile(const Replay& replay, const std::string& fullPath);
bool loadReplayFile(const std::string& fullPath, Replay& out);
