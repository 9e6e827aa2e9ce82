/*
 * Reads and writes replay files, and tests whether a replay's clock readings fit its frame steps.
 * Text goes through ReplayReader, which splits each line into words, checks every number against a
 * range, fills a replay of its own and hands it over after the checks on the whole file.
 * writeReplay produces the same line forms, so names, digits and limits must change on both sides
 * together. Replay::stepOf and ReplayStepCursor give the length of a frame from the runs of equal
 * steps, and firstImpossibleSeedRead sums those lengths to set each reading against the expected
 * time.
 */
#include "autoplay/Replay.h"

#include "data/SkillBaseData.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <algorithm>
#include <string_view>

namespace {

constexpr const char* kMagic = "stackfall-replay";
// Ranges of what a replay may say; anything outside is a damaged or forged file.
constexpr double kLatestClock = 1e10;                     // seconds since the epoch (the year 2286)
constexpr int64_t kMostMilliseconds = 10'000'000'000'000; // kLatestClock in milliseconds
constexpr int kMostCoinsOrScore = 1'000'000'000;
constexpr int kMostLevelBase = 1'000'000;
constexpr int kMostLevel = 1'000'000;
constexpr float kFarthestPoint = 100000.0f; // design points, far outside any screen
constexpr size_t kMostNameBytes = 32;

// These words are the file format: phaseFromName must know each of them. The return after the
// switch gives a value outside the enum a word that still reads back.
const char* phaseName(ReplayTouch::Phase phase) {
    switch (phase) {
    case ReplayTouch::BEGAN: return "began";
    case ReplayTouch::MOVED: return "moved";
    case ReplayTouch::ENDED: return "ended";
    case ReplayTouch::CANCELLED: return "cancelled";
    }
    return "began";
}

// Exact match, upper and lower case told apart; out stays as it was when the name is unknown.
bool phaseFromName(std::string_view name, ReplayTouch::Phase& out) {
    if (name == "began") out = ReplayTouch::BEGAN;
    else if (name == "moved") out = ReplayTouch::MOVED;
    else if (name == "ended") out = ReplayTouch::ENDED;
    else if (name == "cancelled") out = ReplayTouch::CANCELLED;
    else return false;
    return true;
}

// The kind also decides the unit of the value beside it: "shot" is in milliseconds, "deal" and
// "over" in whole seconds.
const char* seedKindName(ReplaySeedRead::Kind kind) {
    switch (kind) {
    case ReplaySeedRead::DEAL: return "deal";
    case ReplaySeedRead::GAME_OVER: return "over";
    case ReplaySeedRead::SHOT: return "shot";
    }
    return "shot";
}

bool seedKindFromName(std::string_view name, ReplaySeedRead::Kind& out) {
    if (name == "deal") out = ReplaySeedRead::DEAL;
    else if (name == "over") out = ReplaySeedRead::GAME_OVER;
    else if (name == "shot") out = ReplaySeedRead::SHOT;
    else return false;
    return true;
}

const char* hostEventName(ReplayHostEvent::Kind kind) {
    switch (kind) {
    case ReplayHostEvent::BACK_KEY: return "back";
    case ReplayHostEvent::PAUSE_KEY: return "pause";
    case ReplayHostEvent::BACKGROUND: return "background";
    case ReplayHostEvent::FOREGROUND: return "foreground";
    }
    return "pause";
}

bool hostEventFromName(std::string_view name, ReplayHostEvent::Kind& out) {
    if (name == "back") out = ReplayHostEvent::BACK_KEY;
    else if (name == "pause") out = ReplayHostEvent::PAUSE_KEY;
    else if (name == "background") out = ReplayHostEvent::BACKGROUND;
    else if (name == "foreground") out = ReplayHostEvent::FOREGROUND;
    else return false;
    return true;
}

// One line's words, split at spaces and tabs; at most kMostWords (a line with more is wrong).
constexpr size_t kMostWords = 8;
// The words are views into the line, not copies, so they are good only while the text being read
// lives. The longest valid lines, a player or a touch with its finger, have six words.
struct Words {
    std::string_view at[kMostWords];
    size_t count = 0;
    bool tooMany = false;
};

Words splitWords(std::string_view line) {
    Words words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        // The flag is set when a ninth word begins, so exactly eight words with trailing spaces
        // are not too many.
        if (words.count == kMostWords) {
            words.tooMany = true;
            break;
        }
        words.at[words.count++] = line.substr(i, end - i);
        i = end;
    }
    return words;
}

// Whole-word numbers: a word with anything after the number, or out of range, is refused.
bool readInteger(std::string_view word, int64_t least, int64_t most, int64_t& out) {
    // Twenty characters hold the longest 64-bit number, the lowest negative one with its sign.
    if (word.empty() || word.size() > 20) return false;
    const std::string text(word);
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number. The end test refuses "12x", where reading stops at the x.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || value < least || value > most) return false;
    out = value;
    return true;
}

// The range given must fit Int, because the cast after it does not check. On failure out is left
// alone.
template <class Int>
bool readInt(std::string_view word, int64_t least, int64_t most, Int& out) {
    int64_t value = 0;
    if (!readInteger(word, least, most, value)) return false;
    out = static_cast<Int>(value);
    return true;
}

bool readDouble(std::string_view word, double least, double most, double& out) {
    if (word.empty() || word.size() > 40) return false;
    const std::string text(word);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod also accepts "nan" and "inf". A NaN would pass both range comparisons, as each is
    // false for it, so isfinite has to refuse it.
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value < least || value > most) return false;
    out = value;
    return true;
}

bool readFloat(std::string_view word, double least, double most, float& out) {
    double value = 0;
    if (!readDouble(word, least, most, value)) return false;
    // The range was checked on the double; rounding to float can still turn a tiny positive number
    // into 0, which is why callers that need a step above zero test the float again.
    out = static_cast<float>(value);
    return true;
}

bool readHash(std::string_view word, uint64_t& out) {
    // Exactly the form hashText writes: sixteen digits, small letters, leading zeros kept.
    // "00000000000000ff" reads as 255, "ff" and "00000000000000FF" are refused.
    if (word.size() != 16) return false;
    uint64_t value = 0;
    for (const char c : word) {
        int digit = 0;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else return false;
        value = value << 4 | static_cast<uint64_t>(digit);
    }
    out = value;
    return true;
}

// No space or tab is allowed, so a name stays one word when its line is split.
bool isName(std::string_view word) {
    if (word.empty() || word.size() > kMostNameBytes) return false;
    for (const char c : word) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                             c == '-' || c == '_' || c == '+';
        if (!allowed) return false;
    }
    return true;
}

std::string hashText(uint64_t hash) {
    char text[20];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

// Reads one text into a replay, line by line.
class ReplayReader {
public:
    // The error text may be null when the caller does not want the reason. A reader serves one
    // text: its line count, seen keys and replay carry on from where they stand.
    explicit ReplayReader(std::string* error) : error_(error) {}

    bool read(const std::string& text, Replay& out);

private:
    // Returns false so that a check can report and leave in one statement. Failures found after
    // the last line carry that line's number.
    bool fail(const std::string& what) {
        if (error_ != nullptr) *error_ = "line " + std::to_string(line_) + ": " + what;
        return false;
    }
    bool readLine(const Words& words);
    bool readVersionTwoLine(std::string_view key, const Words& words);
    // A key that may stand once only (version 2; version 1 kept the last).
    bool once(unsigned bit, std::string_view key) {
        // Version 1 leaves before the bit is set, so seen_ stays 0 for it and a repeated key
        // overwrites the earlier value.
        if (replay_.version == 1) return true;
        if ((seen_ & bit) != 0) return fail("repeated \"" + std::string(key) + "\"");
        seen_ |= bit;
        return true;
    }
    bool finish();
    bool awardsFollowLosses();

    std::string* error_;
    Replay replay_;
    int line_ = 0;
    bool versionRead_ = false;
    bool ended_ = false;
    unsigned seen_ = 0;
    // Frames covered by the "steps" lines so far; finish() compares it with the "frames" line,
    // which may come before or after them.
    long stepFrames_ = 0;
};

// Each value is a bit of its own, so that seen_ can hold them together and finish() can compare
// all required keys at once.
enum SeenBit : unsigned {
    SEEN_START = 1,
    SEEN_STEP = 2,
    SEEN_PLAYER = 4,
    SEEN_LEVELBASE = 8,
    SEEN_FRAMES = 16,
    SEEN_GAME = 32,
    SEEN_TABLES = 64,
    SEEN_FINAL = 128,
};

// The caller's replay is assigned at the very end, so a refused text leaves it untouched. The size
// limit comes first, before any work is spent on the text.
bool ReplayReader::read(const std::string& text, Replay& out) {
    if (text.size() > ReplayLimits::MAX_TEXT_BYTES) {
        line_ = 1;
        return fail("the file is larger than a replay may be");
    }
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        ++line_;
        std::string_view line(text.data() + at, end - at);
        // Steps over the newline. For a last line without one this is one past the size, which
        // ends the loop.
        at = end + 1;
        if (line.size() > ReplayLimits::MAX_LINE_BYTES) return fail("line too long");
        // Files with Windows line ends read the same; the length limit above still counts the
        // carriage return.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!versionRead_) {
            // The first line says what the file is.
            const Words words = splitWords(line);
            int64_t version = 0;
            // Numbers up to 1000 are read so that a later format gets its own message: 3 gives
            // "unknown version 3", while 1001 gives "not a replay file".
            if (words.count != 2 || words.at[0] != kMagic || !readInteger(words.at[1], 0, 1000, version))
                return fail("not a replay file");
            if (version != 1 && version != 2) return fail("unknown version " + std::to_string(version));
            replay_.version = static_cast<int>(version);
            versionRead_ = true;
            continue;
        }
        // A comment needs its # in the first column; with a space before it the line is split and
        // refused as an unknown key. Comments may follow "end" but not come before the header.
        if (line.empty() || line[0] == '#') continue;
        // A line of spaces and tabs is blank, after "end" too.
        const Words words = splitWords(line);
        if (words.count == 0) continue;
        if (ended_) return fail("text after \"end\"");
        if (words.tooMany) return fail("too many fields");
        if (!readLine(words)) return false;
    }
    if (line_ == 0) {
        line_ = 1;
        return fail("empty file");
    }
    if (!ended_) return fail("missing \"end\"");
    if (!finish()) return false;
    out = std::move(replay_);
    return true;
}

// Handles the keys both versions share, then "step" for version 1; the rest goes to
// readVersionTwoLine. A refused line may leave replay_ half filled, which does no harm because
// read() then drops it.
bool ReplayReader::readLine(const Words& words) {
    const std::string_view key = words.at[0];
    const size_t fields = words.count - 1;
    if (key == "start") {
        if (!once(SEEN_START, key)) return false;
        if (fields != 1 || !readDouble(words.at[1], 0, kLatestClock, replay_.startSeconds)) return fail("bad start");
    } else if (key == "player") {
        if (!once(SEEN_PLAYER, key)) return false;
        int shootGuide = 0;
        int skillGuide = 0;
        ReplayPlayerSetup& player = replay_.player;
        if (fields != 5 || !readInt(words.at[1], 0, kMostCoinsOrScore, player.coins) ||
            !readInt(words.at[2], 0, kMostCoinsOrScore, player.bestScore) ||
            !readInt(words.at[3], SkillBaseData::FIRST_SKILL, SkillBaseData::SKILL_COUNT, player.skill) ||
            !readInt(words.at[4], 0, 1, shootGuide) || !readInt(words.at[5], 0, 1, skillGuide))
            return fail("bad player");
        player.shootGuidePending = shootGuide != 0;
        player.skillGuidePending = skillGuide != 0;
    } else if (key == "levelbase") {
        if (!once(SEEN_LEVELBASE, key)) return false;
        // The base must be a whole thousand: 3000 is taken, 3500 refused.
        if (fields != 1 || !readInt(words.at[1], 0, kMostLevelBase, replay_.player.previousLevelBase) ||
            replay_.player.previousLevelBase % 1000 != 0)
            return fail("bad levelbase");
    } else if (key == "frames") {
        if (!once(SEEN_FRAMES, key)) return false;
        if (fields != 1 || !readInt(words.at[1], 0, ReplayLimits::MAX_FRAMES, replay_.frames))
            return fail("bad frames");
    } else if (key == "touch") {
        ReplayTouch touch;
        // Four fields are a touch without a finger id, which keeps the id's initial value;
        // writeReplay leaves the field out for id 0. Any int is a valid id.
        if ((fields != 4 && fields != 5) || !readInt(words.at[1], 0, ReplayLimits::MAX_FRAMES, touch.frame) ||
            !phaseFromName(words.at[2], touch.phase) ||
            !readFloat(words.at[3], -kFarthestPoint, kFarthestPoint, touch.x) ||
            !readFloat(words.at[4], -kFarthestPoint, kFarthestPoint, touch.y) ||
            (fields == 5 && !readInt(words.at[5], std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                     touch.finger)))
            return fail("bad touch");
        // Several touches may share a frame and keep their file order. Since the list is sorted,
        // finish() needs to look at the last one only.
        if (!replay_.touches.empty() && touch.frame < replay_.touches.back().frame)
            return fail("touches out of order");
        if (replay_.touches.size() >= ReplayLimits::MAX_TOUCHES) return fail("too many touches");
        replay_.touches.push_back(touch);
    } else if (key == "end") {
        if (fields != 0) return fail("bad end");
        ended_ = true;
    } else if (replay_.version == 1) {
        if (key != "step") return fail("unknown line \"" + std::string(key) + "\"");
        // The lower bound lets 0 through, so the second test asks for more than 0.
        if (fields != 1 || !readFloat(words.at[1], 0, 1, replay_.frameSeconds) || !(replay_.frameSeconds > 0))
            return fail("bad step");
    } else {
        return readVersionTwoLine(key, words);
    }
    return true;
}

bool ReplayReader::readVersionTwoLine(std::string_view key, const Words& words) {
    const size_t fields = words.count - 1;
    if (key == "game") {
        if (!once(SEEN_GAME, key)) return false;
        if (fields != 1 || !isName(words.at[1])) return fail("bad game");
        replay_.gameVersion = std::string(words.at[1]);
    } else if (key == "tables") {
        if (!once(SEEN_TABLES, key)) return false;
        uint64_t hash = 0;
        // The number itself is not kept: reading it proves the form, and the text is stored as it
        // stands.
        if (fields != 1 || !readHash(words.at[1], hash)) return fail("bad tables");
        replay_.tablesHash = std::string(words.at[1]);
    } else if (key == "steps") {
        ReplayStepRun run;
        if (fields != 2 || !readInt(words.at[1], 1, ReplayLimits::MAX_FRAMES, run.frames) ||
            !readFloat(words.at[2], 0, 1, run.seconds) || !(run.seconds > 0))
            return fail("bad steps");
        if (replay_.steps.size() >= ReplayLimits::MAX_STEP_RUNS) return fail("too many steps");
        // Checked after each run, so the sum cannot grow past twice the limit before the file is
        // refused.
        stepFrames_ += run.frames;
        if (stepFrames_ > ReplayLimits::MAX_FRAMES) return fail("steps cover too many frames");
        // The first run's length also becomes the single step, which stepOf and the cursor return
        // for frames beyond the last run.
        if (replay_.steps.empty()) replay_.frameSeconds = run.seconds;
        replay_.steps.push_back(run);
    } else if (key == "seed") {
        ReplaySeedRead read;
        // The limit depends on the kind, which is parsed only in the next condition, so the word
        // is looked at here; the count is tested first because the line may be shorter.
        const int64_t most = words.count > 2 && words.at[2] == "shot" ? kMostMilliseconds
                                                                      : static_cast<int64_t>(kLatestClock);
        if (fields != 3 || !readInt(words.at[1], 0, ReplayLimits::MAX_FRAMES, read.frame) ||
            !seedKindFromName(words.at[2], read.kind) || !readInteger(words.at[3], 0, most, read.value))
            return fail("bad seed");
        if (!replay_.seedReads.empty() && read.frame < replay_.seedReads.back().frame)
            return fail("seeds out of order");
        if (replay_.seedReads.size() >= ReplayLimits::MAX_SEED_READS) return fail("too many seeds");
        replay_.seedReads.push_back(read);
    } else if (key == "check") {
        ReplayCheckpoint checkpoint;
        if (fields != 3 || !readInt(words.at[1], 0, ReplayLimits::MAX_FRAMES, checkpoint.frame) ||
            !readHash(words.at[2], checkpoint.stateHash) ||
            !readInt(words.at[3], 0, kMostCoinsOrScore, checkpoint.score))
            return fail("bad check");
        // Stricter than the other lists: two checks for the same frame are refused, not just a
        // step back.
        if (!replay_.checkpoints.empty() && checkpoint.frame <= replay_.checkpoints.back().frame)
            return fail("checks out of order");
        if (replay_.checkpoints.size() >= ReplayLimits::MAX_CHECKPOINTS) return fail("too many checks");
        replay_.checkpoints.push_back(checkpoint);
    } else if (key == "award") {
        ReplayAward award;
        if (fields != 2 || !readInt(words.at[1], 0, ReplayLimits::MAX_FRAMES, award.frame) ||
            words.at[2] != "continue")
            return fail("bad award");
        if (!replay_.awards.empty() && award.frame < replay_.awards.back().frame)
            return fail("awards out of order");
        if (replay_.awards.size() >= ReplayLimits::MAX_AWARDS) return fail("too many awards");
        replay_.awards.push_back(award);
    } else if (key == "adverts") {
        ReplayAdvertsRead read;
        int canShow = 0;
        if (fields != 2 || !readInt(words.at[1], 0, ReplayLimits::MAX_FRAMES, read.frame) ||
            !readInt(words.at[2], 0, 1, canShow))
            return fail("bad adverts");
        read.canShow = canShow != 0;
        if (!replay_.advertsReads.empty() && read.frame < replay_.advertsReads.back().frame)
            return fail("adverts out of order");
        if (replay_.advertsReads.size() >= ReplayLimits::MAX_ADVERTS_READS) return fail("too many adverts");
        replay_.advertsReads.push_back(read);
    } else if (key == "host") {
        ReplayHostEvent event;
        if (fields != 2 || !readInt(words.at[1], 0, ReplayLimits::MAX_FRAMES, event.frame) ||
            !hostEventFromName(words.at[2], event.kind))
            return fail("bad host");
        if (!replay_.hostEvents.empty() && event.frame < replay_.hostEvents.back().frame)
            return fail("host events out of order");
        if (replay_.hostEvents.size() >= ReplayLimits::MAX_HOST_EVENTS) return fail("too many host events");
        replay_.hostEvents.push_back(event);
    } else if (key == "final") {
        if (!once(SEEN_FINAL, key)) return false;
        ReplayFinal& final = replay_.final;
        if (fields != 4 || !readInt(words.at[1], 0, kMostCoinsOrScore, final.score) ||
            !readInt(words.at[2], 0, kMostLevel, final.level) ||
            !readInt(words.at[3], 0, kMostCoinsOrScore, final.coins) || !readHash(words.at[4], final.stateHash))
            return fail("bad final");
        // Tells a replay with a final result from one without, as version 1 files have none.
        final.present = true;
    } else {
        return fail("unknown line \"" + std::string(key) + "\"");
    }
    return true;
}

// What must hold of a whole version 2 file, told at its "end" line.
bool ReplayReader::finish() {
    if (replay_.version == 1) return true;
    // "levelbase" may be missing, and then keeps its initial value; the keys that may repeat are
    // not tracked here.
    const unsigned required = SEEN_START | SEEN_PLAYER | SEEN_FRAMES | SEEN_GAME | SEEN_TABLES | SEEN_FINAL;
    if ((seen_ & required) != required) return fail("a setting is missing");
    if (stepFrames_ != replay_.frames)
        return fail("steps cover " + std::to_string(stepFrames_) + " frames, not " + std::to_string(replay_.frames));
    // Frames count from 0, so with 100 frames the last touch may be at 99. The same bound holds
    // for each list below.
    if (!replay_.touches.empty() && replay_.touches.back().frame >= replay_.frames) return fail("touch after the end");
    if (!replay_.seedReads.empty() && replay_.seedReads.back().frame >= replay_.frames)
        return fail("seed after the end");
    if (!replay_.checkpoints.empty() && replay_.checkpoints.back().frame >= replay_.frames)
        return fail("check after the end");
    if (!replay_.awards.empty() && replay_.awards.back().frame >= replay_.frames) return fail("award after the end");
    if (!replay_.advertsReads.empty() && replay_.advertsReads.back().frame >= replay_.frames)
        return fail("adverts after the end");
    if (!replay_.hostEvents.empty() && replay_.hostEvents.back().frame >= replay_.frames)
        return fail("host event after the end");
    return awardsFollowLosses();
}

// Each award answers a game-over screen of its own: the `over` reads at or before its frame
// outnumber the awards before it.
bool ReplayReader::awardsFollowLosses() {
    // One pass over both lists: read moves on from award to award. With losses at frames 10 and
    // 50, awards at 20 and 60 pass (1 loss against 0 earlier awards, then 2 against 1); awards at
    // 20 and 30 fail, as the second still finds 1 loss against 1 award.
    size_t losses = 0;
    size_t read = 0;
    for (size_t taken = 0; taken < replay_.awards.size(); ++taken) {
        const long frame = replay_.awards[taken].frame;
        for (; read < replay_.seedReads.size() && replay_.seedReads[read].frame <= frame; ++read)
            losses += replay_.seedReads[read].kind == ReplaySeedRead::GAME_OVER;
        if (losses <= taken)
            return fail(taken == 0 ? "award at frame " + std::to_string(frame) + " with no loss before it"
                                   : "a second award for one loss at frame " + std::to_string(frame));
    }
    return true;
}

// The buffer holds the longest line the reader accepts, newline not counted, plus the terminator;
// snprintf cuts off what is longer.
void append(std::string& text, const char* format, auto... values) {
    char line[ReplayLimits::MAX_LINE_BYTES + 1];
    std::snprintf(line, sizeof(line), format, values...);
    text += line;
}

} // namespace

// With runs of 100 and 50 frames, frame 99 is in the first, 100 in the second, and 150 gets
// frameSeconds, as does every frame of a replay without runs. Each call walks from the first run;
// going through frames in order is cheaper with ReplayStepCursor.
float Replay::stepOf(long frame) const {
    long first = 0;
    for (const ReplayStepRun& run : steps) {
        if (frame < first + run.frames) return run.seconds;
        first += run.frames;
    }
    return frameSeconds;
}

float ReplayStepCursor::next() {
    const std::vector<ReplayStepRun>& runs = replay_->steps;
    // Moves on once the present run is used up, and passes over runs of no frames. The replay is
    // reached through a pointer, so it must outlive the cursor and keep its runs unchanged.
    while (run_ < runs.size() && usedInRun_ >= runs[run_].frames) {
        ++run_;
        usedInRun_ = 0;
    }
    if (run_ >= runs.size()) return replay_->frameSeconds;
    ++usedInRun_;
    return runs[run_].seconds;
}

// Returns the frame of the first reading that cannot be true, or -1 when all fit. Readings and
// host events must be in frame order, as the parser demands, because both are walked forward once.
long firstImpossibleSeedRead(const Replay& replay) {
    constexpr int64_t kSlackMilliseconds = 1000;
    ReplayStepCursor steps(replay);
    long stepped = 0;
    // Seconds of steps before frame `stepped`, summed as the player's clock does.
    double elapsed = 0;
    // The earliest millisecond the next read may be at.
    int64_t earliest = static_cast<int64_t>(std::floor(replay.startSeconds * 1000.0));
    // How far the clock ran ahead of the steps in the background periods so far, as the first
    // read after each of them found it.
    int64_t awayMs = 0;
    const std::vector<ReplayHostEvent>& events = replay.hostEvents;
    size_t nextEvent = 0;
    for (const ReplaySeedRead& read : replay.seedReads) {
        // A reading in frame 3 comes after the steps of frames 0, 1 and 2, so three are summed.
        while (stepped < read.frame) {
            elapsed += static_cast<double>(steps.next());
            ++stepped;
        }
        // A background period before this read (and after the read before it): the player was
        // away for as long as this read says.
        bool cameBack = false;
        for (; nextEvent < events.size() && events[nextEvent].frame <= read.frame; ++nextEvent)
            cameBack = cameBack || events[nextEvent].kind == ReplayHostEvent::BACKGROUND;
        const int64_t expected = static_cast<int64_t>(std::floor((replay.startSeconds + elapsed) * 1000.0));
        // A read in whole seconds stands for any millisecond of that second.
        const int64_t latestMs = read.kind == ReplaySeedRead::SHOT ? read.value : read.value * 1000 + 999;
        const int64_t earliestMs = read.kind == ReplaySeedRead::SHOT ? read.value : read.value * 1000;
        // Too early, or before a previous reading. With an expected time of 1,002,000 ms, a
        // whole-second value of 1001 may mean 1,001,999 and passes; 1000 means at most 1,000,999,
        // below the 1,001,000 the slack allows, and is refused.
        if (latestMs < expected - kSlackMilliseconds || latestMs < earliest) return read.frame;
        // Time away cannot be known from the steps, so the first reading after it sets the
        // allowance and passes the next test by itself. The max keeps an allowance already
        // granted, since later readings stay ahead by as much.
        if (cameBack) awayMs = std::max(awayMs, earliestMs - expected);
        if (earliestMs > expected + awayMs + kSlackMilliseconds) return read.frame;
        // A whole-second reading may start before the last shot: after a shot at 1,001,400 ms the
        // second 1001 begins at 1,001,000, and the max keeps the later bound.
        earliest = std::max(earliest, earliestMs);
    }
    return -1;
}

std::string writeReplay(const Replay& replay) {
    std::string text;
    // Every version but 1 is written as 2, with the lines that version requires.
    const bool two = replay.version != 1;
    append(text, "%s %d\n", kMagic, two ? 2 : 1);
    if (two) {
        // A name the reader would refuse is replaced, so it cannot make the file unreadable.
        append(text, "game %s\n", isName(replay.gameVersion) ? replay.gameVersion.c_str() : "unknown");
        append(text, "tables %s\n", replay.tablesHash.c_str());
    }
    // Enough digits that the clock and the steps read back bit for bit.
    append(text, "start %.17g\n", replay.startSeconds);
    // Nine digits are enough for a float, seventeen for the double above.
    if (!two) append(text, "step %.9g\n", static_cast<double>(replay.frameSeconds));
    append(text, "player %d %d %d %d %d\n", replay.player.coins, replay.player.bestScore, replay.player.skill,
           replay.player.shootGuidePending ? 1 : 0, replay.player.skillGuidePending ? 1 : 0);
    append(text, "levelbase %d\n", replay.player.previousLevelBase);
    append(text, "frames %ld\n", replay.frames);
    if (two) {
        for (const ReplayStepRun& run : replay.steps)
            append(text, "steps %ld %.9g\n", run.frames, static_cast<double>(run.seconds));
        for (const ReplaySeedRead& read : replay.seedReads)
            append(text, "seed %ld %s %" PRId64 "\n", read.frame, seedKindName(read.kind), read.value);
    }
    for (const ReplayTouch& touch : replay.touches) {
        append(text, "touch %ld %s %.9g %.9g", touch.frame, phaseName(touch.phase), static_cast<double>(touch.x),
               static_cast<double>(touch.y));
        // The first finger's id is left out, as files from before fingers were told apart.
        if (touch.finger != 0) append(text, " %d", touch.finger);
        text += '\n';
    }
    if (two) {
        for (const ReplayCheckpoint& checkpoint : replay.checkpoints)
            append(text, "check %ld %s %d\n", checkpoint.frame, hashText(checkpoint.stateHash).c_str(),
                   checkpoint.score);
        for (const ReplayAward& award : replay.awards) append(text, "award %ld continue\n", award.frame);
        for (const ReplayAdvertsRead& read : replay.advertsReads)
            append(text, "adverts %ld %d\n", read.frame, read.canShow ? 1 : 0);
        for (const ReplayHostEvent& event : replay.hostEvents)
            append(text, "host %ld %s\n", event.frame, hostEventName(event.kind));
        append(text, "final %d %d %d %s\n", replay.final.score, replay.final.level, replay.final.coins,
               hashText(replay.final.stateHash).c_str());
    }
    // Without this mark the reader refuses the text, which is how a file cut short is noticed.
    text += "end\n";
    return text;
}

// On failure out keeps its old contents and error, if given, names the line.
bool parseReplay(const std::string& text, Replay& out, std::string* error) {
    ReplayReader reader(error);
    return reader.read(text, out);
}

bool saveReplayFile(const Replay& replay, const std::string& fullPath) {
    if (!engine::FileUtils::getInstance().writeStringToFile(writeReplay(replay), fullPath)) {
        engine::log("replay: could not write %s", fullPath.c_str());
        return false;
    }
    return true;
}

bool loadReplayFile(const std::string& fullPath, Replay& out) {
    const std::string text = engine::FileUtils::getInstance().getStringFromFile(fullPath);
    std::string error;
    // Empty text is logged as unreadable without running the parser, so error is still empty then
    // and is not printed.
    if (text.empty() || !parseReplay(text, out, &error)) {
        engine::log("replay: %s is not a replay (%s)", fullPath.c_str(), text.empty() ? "unreadable" : error.c_str());
        return false;
    }
    return true;
}
