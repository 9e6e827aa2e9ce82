#include "autoplay/Replay.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <cstdio>
#include <sstream>

namespace {

constexpr const char* kMagic = "stackfall-replay";

const char* phaseName(ReplayTouch::Phase phase) {
    switch (phase) {
    case ReplayTouch::BEGAN: return "began";
    case ReplayTouch::MOVED: return "moved";
    case ReplayTouch::ENDED: return "ended";
    }
    return "began";
}

bool phaseFromName(const std::string& name, ReplayTouch::Phase& out) {
    if (name == "began") out = ReplayTouch::BEGAN;
    else if (name == "moved") out = ReplayTouch::MOVED;
    else if (name == "ended") out = ReplayTouch::ENDED;
    else return false;
    return true;
}

bool fail(std::string* error, int line, const std::string& what) {
    if (error != nullptr) *error = "line " + std::to_string(line) + ": " + what;
    return false;
}

} // namespace

std::string writeReplay(const Replay& replay) {
    std::string text;
    char line[160];
    std::snprintf(line, sizeof(line), "%s %d\n", kMagic, Replay::VERSION);
    text += line;
    // Enough digits that the clock and the step read back bit for bit.
    std::snprintf(line, sizeof(line), "start %.17g\n", replay.startSeconds);
    text += line;
    std::snprintf(line, sizeof(line), "step %.9g\n", static_cast<double>(replay.frameSeconds));
    text += line;
    std::snprintf(line, sizeof(line), "player %d %d %d %d %d\n", replay.player.coins, replay.player.bestScore,
                  replay.player.skill, replay.player.shootGuidePending ? 1 : 0,
                  replay.player.skillGuidePending ? 1 : 0);
    text += line;
    std::snprintf(line, sizeof(line), "levelbase %d\n", replay.player.previousLevelBase);
    text += line;
    std::snprintf(line, sizeof(line), "frames %ld\n", replay.frames);
    text += line;
    for (const ReplayTouch& touch : replay.touches) {
        std::snprintf(line, sizeof(line), "touch %ld %s %.9g %.9g\n", touch.frame, phaseName(touch.phase),
                      static_cast<double>(touch.x), static_cast<double>(touch.y));
        text += line;
    }
    text += "end\n";
    return text;
}

bool parseReplay(const std::string& text, Replay& out, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    Replay replay;
    bool ended = false;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (number == 1 || key == kMagic) {
            int version = 0;
            if (key != kMagic || !(words >> version)) return fail(error, number, "not a replay file");
            if (version != Replay::VERSION) return fail(error, number, "unknown version " + std::to_string(version));
            continue;
        }
        if (ended) return fail(error, number, "text after \"end\"");
        if (key == "start") {
            if (!(words >> replay.startSeconds)) return fail(error, number, "bad start");
        } else if (key == "step") {
            if (!(words >> replay.frameSeconds) || !(replay.frameSeconds > 0) || replay.frameSeconds > 1)
                return fail(error, number, "bad step");
        } else if (key == "player") {
            int shootGuide = 0;
            int skillGuide = 0;
            if (!(words >> replay.player.coins >> replay.player.bestScore >> replay.player.skill >> shootGuide >>
                  skillGuide))
                return fail(error, number, "bad player");
            replay.player.shootGuidePending = shootGuide != 0;
            replay.player.skillGuidePending = skillGuide != 0;
        } else if (key == "levelbase") {
            if (!(words >> replay.player.previousLevelBase) || replay.player.previousLevelBase < 0)
                return fail(error, number, "bad levelbase");
        } else if (key == "frames") {
            if (!(words >> replay.frames) || replay.frames < 0) return fail(error, number, "bad frames");
        } else if (key == "touch") {
            ReplayTouch touch;
            std::string phase;
            if (!(words >> touch.frame >> phase >> touch.x >> touch.y) || touch.frame < 0 ||
                !phaseFromName(phase, touch.phase))
                return fail(error, number, "bad touch");
            if (!replay.touches.empty() && touch.frame < replay.touches.back().frame)
                return fail(error, number, "touches out of order");
            replay.touches.push_back(touch);
        } else if (key == "end") {
            ended = true;
        } else {
            return fail(error, number, "unknown line \"" + key + "\"");
        }
    }
    if (number == 0) return fail(error, 1, "empty file");
    if (!ended) return fail(error, number, "missing \"end\"");
    out = replay;
    return true;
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
    if (text.empty() || !parseReplay(text, out, &error)) {
        engine::log("replay: %s is not a replay (%s)", fullPath.c_str(), text.empty() ? "unreadable" : error.c_str());
        return false;
    }
    return true;
}
