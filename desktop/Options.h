#pragma once
// The command line of the desktop game.
//
//   stackfall [--scale S] [--language L] [--writable DIR] [--server URL] [--seed N]
//             [--record FILE | --replay FILE]
//             [--headless [--autoplay SECONDS] [--shots DIR]]
//             [--headless --monkey SECONDS [--monkey-player new|returning] | --monkey-events FILE]
//             [--monkey-failure FILE]
//
// A bad option or value gives an error text and no options; --help asks for the usage text.

#include "autoplay/MonkeyEvents.h"

#include <optional>
#include <string>

namespace desktop {

struct Options {
    // Window size as a multiple of the 540 x 960 design area; 0 fits the screen.
    float scale = 0.0f;
    // Where the player's data lives; empty for the usual per-user folder.
    std::string writableDir;
    // The language the game speaks, as a locale name ("zh", "zh_CN", "en"); empty follows the
    // desktop's locale (LC_ALL, LC_MESSAGES, LANG), as a phone follows its device language.
    std::string language;
    // The game server's base URL ("http://127.0.0.1:8080/services/"); empty starts the local
    // server when one is installed beside the game.
    std::string serverUrl;
    // A fixed seed: the game's clock starts at this many seconds and follows the frames, so
    // the same touches give the same game.
    std::optional<long long> seed;
    std::string recordFile;
    std::string replayFile;
    // No window: frames are drawn offscreen at a fixed step.
    bool headless = false;
    // With headless: how long the bot plays, in game seconds (0: not at all).
    double autoplaySeconds = 0.0;
    // With headless: where the screenshots and the summary go.
    std::string shotsDir;
    // With headless: the monkey plays this many game seconds (0: not at all), or the monkey
    // run saved in monkeyEventsFile plays back; a failing run saves its events to
    // monkeyFailureFile.
    double monkeySeconds = 0.0;
    std::string monkeyEventsFile;
    // Who a fresh monkey run starts as (a saved run says so itself).
    MonkeyPlayer monkeyPlayer = MonkeyPlayer::NEW;
    std::string monkeyFailureFile;
    bool help = false;
};

// What a command line gave: the options, or, when it was wrong, none and the error text.
template <class T> struct ParsedOptions {
    std::optional<T> options;
    std::string error;
    static ParsedOptions failure(std::string text) { return ParsedOptions{std::nullopt, std::move(text)}; }
};
using ParseResult = ParsedOptions<Options>;

ParseResult parseOptions(int argc, const char* const* argv);

// A whole option value as a finite number; false (out untouched) for anything else.
bool readDouble(const std::string& text, double* out);
bool readInteger(const std::string& text, long long* out);

// The usage text, with the program name.
std::string usageText(const std::string& program);

} // namespace desktop
