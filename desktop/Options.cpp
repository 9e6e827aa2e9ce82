/*
 * Turns the command line into an Options value or a single error text. parseOptions walks the
 * arguments from left to right and checks each value as it is read, with readDouble and
 * readInteger refusing anything that is not wholly a number. Rules about which options go together
 * wait until the walk is over, so the order of the options does not matter. The first error ends
 * the parse, and the options are handed out only when every check has passed.
 */
#include "Options.h"

#include "engine/app/Application.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace desktop {

// strtod stops at the first character it cannot use, so the text counts only when that is the
// terminator: "1.5" passes, while "1.5x" and "abc" do not.
bool readDouble(const std::string& text, double* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // make a good number look bad.
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    // "nan" and "inf" read as numbers but compare false with every bound a caller checks.
    if (errno != 0 || end == nullptr || *end != '\0' || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

bool readInteger(const std::string& text, long long* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    // Base 10 is fixed: "010" reads as 10, and "0x10" stops at the x and is refused. A number too
    // large for long long sets errno and is refused too.
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0') return false;
    *out = value;
    return true;
}

ParseResult parseOptions(int argc, const char* const* argv) {
    Options options;
    ParseResult result;
    // Returns a copy of the result with the options empty, so a branch can report its error and
    // leave in one statement.
    auto fail = [&result](const std::string& error) {
        result.options.reset();
        result.error = error;
        return result;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Takes the argument after the option and moves i onto it, so the loop's own step then
        // passes over it. The argument is taken whatever it looks like: in "--seed -5" the -5
        // arrives as the value and is refused by the range check. False when the option is the
        // last argument.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string text;
        // Does not end the walk: a wrong option after --help still gives an error.
        if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--headless") {
            options.headless = true;
        } else if (name == "--scale") {
            double scale = 0;
            // The lower bound itself is refused and the upper one allowed: 0.05 fails, 8 passes.
            // An explicit 0 fails as well, since 0 is the default that means fitting the screen.
            if (!value(&text) || !readDouble(text, &scale) || scale <= 0.05 || scale > 8.0)
                return fail("--scale needs a number between 0.05 and 8");
            options.scale = static_cast<float>(scale);
        } else if (name == "--language") {
            // The lookup only tests the name; the text is kept as it was typed.
            if (!value(&options.language) || !engine::Application::languageFromLocale(options.language))
                return fail("--language needs a language code such as en or zh");
        } else if (name == "--writable") {
            if (!value(&options.writableDir) || options.writableDir.empty()) return fail("--writable needs a folder");
        } else if (name == "--server") {
            // rfind from position 0 can match only at the start, so it tests for a prefix.
            if (!value(&options.serverUrl) ||
                (options.serverUrl.rfind("http://", 0) != 0 && options.serverUrl.rfind("https://", 0) != 0))
                return fail("--server needs an http:// or https:// address");
            if (options.serverUrl.back() != '/') options.serverUrl += '/';
        } else if (name == "--seed") {
            long long seed = 0;
            // 0 is a valid seed; a run without --seed is told apart by the empty optional.
            if (!value(&text) || !readInteger(text, &seed) || seed < 0) return fail("--seed needs a whole number, 0 or more");
            options.seed = seed;
        } else if (name == "--record") {
            if (!value(&options.recordFile) || options.recordFile.empty()) return fail("--record needs a file");
        } else if (name == "--replay") {
            if (!value(&options.replayFile) || options.replayFile.empty()) return fail("--replay needs a file");
        } else if (name == "--autoplay") {
            double seconds = 0;
            // At most a day, 86400 seconds. Zero is refused because the checks after the loop read
            // 0 as the option not being given.
            if (!value(&text) || !readDouble(text, &seconds) || seconds <= 0 || seconds > 24 * 3600)
                return fail("--autoplay needs a number of seconds");
            options.autoplaySeconds = seconds;
        } else if (name == "--monkey") {
            double seconds = 0;
            if (!value(&text) || !readDouble(text, &seconds) || seconds <= 0 || seconds > 24 * 3600)
                return fail("--monkey needs a number of seconds");
            options.monkeySeconds = seconds;
        } else if (name == "--monkey-events") {
            if (!value(&options.monkeyEventsFile) || options.monkeyEventsFile.empty())
                return fail("--monkey-events needs a file");
        } else if (name == "--monkey-player") {
            if (!value(&text) || !monkeyPlayerFromName(text, options.monkeyPlayer))
                return fail("--monkey-player needs new, returning, guide-at-loss or board-regular");
        } else if (name == "--monkey-failure") {
            if (!value(&options.monkeyFailureFile) || options.monkeyFailureFile.empty())
                return fail("--monkey-failure needs a file");
        } else if (name == "--shots") {
            if (!value(&options.shotsDir) || options.shotsDir.empty()) return fail("--shots needs a folder");
        } else {
            return fail("unknown option " + name);
        }
    }
    if (!options.recordFile.empty() && !options.replayFile.empty()) return fail("--record and --replay exclude each other");
    // Either a fresh monkey run or a saved one counts as monkey play in the checks below.
    const bool monkey = options.monkeySeconds > 0 || !options.monkeyEventsFile.empty();
    if (monkey && (!options.headless || options.autoplaySeconds > 0 || !options.replayFile.empty() ||
                   !options.recordFile.empty()))
        return fail("--monkey and --monkey-events need --headless and play alone (no --autoplay, --record, --replay)");
    // --autoplay together with --record passes all of these checks, so a bot's game can be
    // recorded.
    if (!options.headless && (options.autoplaySeconds > 0 || !options.shotsDir.empty()))
        return fail("--autoplay and --shots need --headless");
    if (options.autoplaySeconds > 0 && !options.replayFile.empty())
        return fail("--autoplay and --replay exclude each other: the bot or the recording plays");
    // --shots alone does not satisfy this, as it plays nothing. --help is let through, so
    // "--headless --help" still gets the usage text.
    if (options.headless && options.autoplaySeconds <= 0 && options.replayFile.empty() && !monkey && !options.help)
        return fail("--headless needs --autoplay SECONDS, --monkey SECONDS or --replay FILE: nobody would play");
    // The only place that fills the options, so a caller that finds them present knows that every
    // check held and the error is empty.
    result.options = options;
    return result;
}

// Nothing ties this text to parseOptions: an option, limit or default changed there has to be
// changed here by hand.
std::string usageText(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --scale S          window size as a multiple of 540 x 960 (default: fit the screen)\n"
           "  --language L       the game's language: en or zh (default: the desktop's locale)\n"
           "  --writable DIR     where the player's data lives (default: ~/.local/share/brickshooter)\n"
           "  --server URL       game server base URL, e.g. http://127.0.0.1:8080/services/\n"
           "                     (default: start stackfall-server beside the game, when installed)\n"
           "  --seed N           fixed seed: the same touches play the same game\n"
           "  --record FILE      record this game (seed and touches) to FILE\n"
           "  --replay FILE      play a recorded game back\n"
           "  --headless         no window: draw offscreen at a fixed 60 frames a second\n"
           "  --autoplay SECONDS with --headless: the bot plays for this many game seconds\n"
           "  --shots DIR        with --headless: a screenshot of each scene and summary.txt in DIR\n"
           "  --monkey SECONDS   with --headless: the monkey (seeded by --seed) plays every screen for\n"
           "                     this many game seconds and checks the game after every frame; a\n"
           "                     broken check prints the seed and saves the monkey's events\n"
           "  --monkey-player P  who the monkey starts as: new (an empty player folder, the default)\n"
           "                     or returning (shooting guide seen, skill guide pending, coins)\n"
           "                     or guide-at-loss (returning, and each loss brings the energy bar\n"
           "                     past the skill's cost while the skill guide is pending)\n"
           "                     or board-regular (returning, and back on the world rank board\n"
           "                     again and again: the rank and home buttons pressed most)\n"
           "  --monkey-events F  with --headless: play a saved monkey run back from F\n"
           "  --monkey-failure F where a failing monkey run saves its events (default\n"
           "                     monkey-SEED.events in the current folder)\n"
           "Keys: 1-4 tap a column, Up swipes up over the last column tapped, P or Escape pauses.\n";
}

} // namespace desktop
