#pragma once
// A recorded game: what the player had before it started, the clock it started at, each
// frame's time step, every clock read the game seeded its random numbers from, every touch
// with the frame it happened on, the host's keys and trips to the background, what the
// end-of-game screens read of the advert's availability, and what the game looked like on the
// way and at its end. A game is a function of all but the last: the grid is dealt from the
// clock at game start, the shoot brick's colours from the clock at every shot, and the
// Director's dt is the step.
//
// The file is text of our own (docs/replay-format.md): a header line with the version, one
// "key value..." line per setting, lines of runs of steps, seed reads, touches and checkpoints,
// and "end". Version 1 files (one fixed step, the clock start + frames x step, no checkpoints)
// still read and play as before; version 2 is written. The reader takes hostile files (a
// player may send anything): every number is range-checked, lines and the whole text have
// caps, nothing is allocated from a count in the file, and a refusal names its line.

#include <cstdint>
#include <string>
#include <vector>

struct ReplayTouch {
    // CANCELLED: the host took the finger away (the app left with it down); the game forgets
    // the touch instead of shooting.
    enum Phase { BEGAN,
                 MOVED,
                 ENDED,
                 CANCELLED };
    // Frames counted from game start: the touch is injected before frame `frame` runs.
    long frame = 0;
    Phase phase = BEGAN;
    float x = 0;
    float y = 0;
    // The finger's touch id: a second finger landing while the first is down is a touch of
    // its own to the game, so the recording keeps them apart (0, the first finger, is not
    // written, so one-finger files read and write as before).
    int finger = 0;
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

// `frames` frames in a row, each `seconds` long.
struct ReplayStepRun {
    long frames = 0;
    float seconds = 0;
};

// A clock read the game seeded from after game start (the deal itself is `startSeconds`).
struct ReplaySeedRead {
    enum Kind { DEAL,
                GAME_OVER,
                SHOT };
    // The read happened while frame `frame` ran.
    long frame = 0;
    Kind kind = SHOT;
    // Whole seconds (DEAL, GAME_OVER) or milliseconds (SHOT) since the epoch.
    int64_t value = 0;
};

// A continue the advert awarded: not a touch (the advert is the host's), so the game's own
// event. Version 2 only; at most one for each game-over screen (an `over` seed read at or
// before its frame that no earlier award took).
struct ReplayAward {
    enum Kind { CONTINUE };
    // Taken while frame `frame` ran (from its touches): played back after the frame's touches.
    long frame = 0;
    Kind kind = CONTINUE;
};

// The host's answer to whether an advert can be shown, as the end-of-game screens read it
// (the continue offer, its buttons' layout, the result panel's advert boxes): the screens lay
// themselves out by it, so a checker must read what the phone read. Version 2 only; a file
// without any keeps the old meaning (adverts were on offer when the game has awards).
struct ReplayAdvertsRead {
    // Read while frame `frame` ran.
    long frame = 0;
    bool canShow = false;
};

// What the host tells the game besides touches, played back after the frame's touches: the
// phone's back key and the desktop's pause keys press the pause button; the app going to the
// background pauses a game being played (the Director runs no frame until the foreground, so
// both come before the same frame, and the wall clock runs on meanwhile). Version 2 only.
struct ReplayHostEvent {
    enum Kind { BACK_KEY,
                PAUSE_KEY,
                BACKGROUND,
                FOREGROUND };
    // Delivered before frame `frame` runs.
    long frame = 0;
    Kind kind = PAUSE_KEY;
};

// What the game looked like when frame `frame` began (after its touches): the state hash
// (autoplay/GameStateHash.h) and the score.
struct ReplayCheckpoint {
    long frame = 0;
    uint64_t stateHash = 0;
    int score = 0;
};

// What the game looked like when the recording ended.
struct ReplayFinal {
    bool present = false;
    int score = 0;
    int level = 0;
    int coins = 0;
    uint64_t stateHash = 0;
};

struct Replay {
    // The newest version; readers take 1 and 2. A replay made in memory is of version 1 (one
    // fixed step) until a recorder makes it version 2.
    static constexpr int VERSION = 2;
    // The version the text was read as, and is written as.
    int version = 1;
    // The game that recorded it, and the content hash of its tables (table/TablesHash.h);
    // empty in version 1.
    std::string gameVersion;
    std::string tablesHash;
    // The clock at game start, seconds since the epoch; the grid is dealt from its whole
    // seconds.
    double startSeconds = 1'700'000'000.0;
    // Version 1: every frame's step. Version 2: the first run's step (for whoever shows it).
    float frameSeconds = 1.0f / 60.0f;
    ReplayPlayerSetup player;
    // Version 2: runs covering every frame in order; empty in version 1.
    std::vector<ReplayStepRun> steps;
    std::vector<ReplaySeedRead> seedReads;
    std::vector<ReplayTouch> touches;
    std::vector<ReplayCheckpoint> checkpoints;
    std::vector<ReplayAward> awards;
    std::vector<ReplayAdvertsRead> advertsReads;
    std::vector<ReplayHostEvent> hostEvents;
    ReplayFinal final;
    // Frames the recording lasted (at least one past the last touch).
    long frames = 0;

    // The step of frame `frame` (frameSeconds in version 1 or past the runs); linear in the
    // runs: for one look-up (players walk the runs with ReplayStepCursor).
    float stepOf(long frame) const;
};

// Walks the steps of a replay frame after frame without expanding the runs.
class ReplayStepCursor {
public:
    explicit ReplayStepCursor(const Replay& replay) : replay_(&replay) {}
    // The step of the next frame; frameSeconds once the runs are used up.
    float next();

private:
    const Replay* replay_;
    size_t run_ = 0;
    long usedInRun_ = 0;
};

// The caps of the reader: a longer text or line, more frames or more records of a kind are
// refused. A recording stops before any of them (autoplay/ReplayRecorder.h).
struct ReplayLimits {
    static constexpr size_t MAX_TEXT_BYTES = 4u << 20;
    static constexpr size_t MAX_LINE_BYTES = 200;
    static constexpr long MAX_FRAMES = 60L * 60 * 60 * 4;
    static constexpr size_t MAX_TOUCHES = 16384;
    static constexpr size_t MAX_SEED_READS = 16384;
    static constexpr size_t MAX_STEP_RUNS = 60L * 60 * 30;
    static constexpr size_t MAX_CHECKPOINTS = 4096;
    static constexpr size_t MAX_AWARDS = 64;
    // A few reads at each game-over screen (and a game has few of them).
    static constexpr size_t MAX_ADVERTS_READS = 256;
    static constexpr size_t MAX_HOST_EVENTS = 4096;
};

// Seed reads the clock cannot have given: a read earlier than the recording's own start and
// steps put its frame, or later than they and the background periods before it put it (each
// by more than a second: the phone's clock and its frame times are two clocks), or earlier
// than the read before it. The deal is the start itself. The wall clock runs on while the app
// is in the background and no frame runs, by as long as the player stayed away: the first
// read after a background period may be late by any amount, and the reads after it are held
// to that read's lateness. The first impossible read's frame, or -1.
long firstImpossibleSeedRead(const Replay& replay);

// The replay as the text of its file, in its version (1 or 2).
std::string writeReplay(const Replay& replay);
// Reads the text of a file; false with a message "line N: what" when it is not a replay this
// game reads (out is then left as it was).
bool parseReplay(const std::string& text, Replay& out, std::string* error = nullptr);

// Through the engine's files; false with a log line on failure.
bool saveReplayFile(const Replay& replay, const std::string& fullPath);
bool loadReplayFile(const std::string& fullPath, Replay& out);
