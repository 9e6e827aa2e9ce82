/*
 * Reads the soak run's arguments from left to right into one SoakOptions, whose defaults stand for
 * whatever is not given. The first bad argument ends the parse with an error text, so the caller
 * gets a full set of options or none. The usage text repeats the defaults by hand: change one in
 * the option structs and it must be changed there too.
 */
#include "SoakOptions.h"

namespace desktop {

SoakParseResult parseSoakOptions(int argc, const char* const* argv) {
    // One object collects the whole line, so when an option is repeated its last value wins.
    SoakOptions options;
    auto fail = [](std::string error) { return SoakParseResult::failure(std::move(error)); };
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string text = hasValue ? argv[i + 1] : std::string();
        long long whole = 0;
        double number = 0;
        if (name == "--help" || name == "-h") {
            // Help does not end the parse: a bad argument after it, as in "--help --games 0",
            // still gives the error.
            options.help = true;
            continue;
        }
        if (name == "--no-rss-check") {
            options.checkRss = false;
            continue;
        }
        // A missing or empty path fails this test and drops through the chain to the last else,
        // whose message therefore names both causes.
        if (name == "--server-program" && hasValue && !text.empty()) {
            options.serverProgram = text;
        } else if (name == "--failure-shot" && hasValue && !text.empty()) {
            options.failureShot = text;
        } else if (name == "--games") {
            if (!readInteger(text, &whole) || whole < 1 || whole > 100000) return fail("--games needs 1 to 100000");
            options.plan.games = static_cast<int>(whole);
        } else if (name == "--play-seconds") {
            if (!readDouble(text, &number) || number < 0 || number > 3600) return fail("--play-seconds needs 0 to 3600");
            options.plan.playSeconds = number;
        } else if (name == "--seed") {
            // The upper bound is the largest 32-bit unsigned value, so the cast below keeps the
            // number unchanged.
            if (!readInteger(text, &whole) || whole < 0 || whole > 0xffffffffLL) return fail("--seed needs 0 to 4294967295");
            options.plan.seed = static_cast<unsigned>(whole);
        } else if (name == "--picture-every") {
            if (!readInteger(text, &whole) || whole < 1 || whole > 100000) return fail("--picture-every needs 1 to 100000");
            options.pictureEvery = static_cast<int>(whole);
        } else if (name == "--rss-growth-kb") {
            if (!readInteger(text, &whole) || whole < 0) return fail("--rss-growth-kb needs a whole number from 0");
            options.rssGrowthKb = static_cast<long>(whole);
        } else {
            return fail("unknown option or missing value: " + name);
        }
        // Only options with a value get here, since the flags continue above. This skips the
        // value, so "--seed 7" uses up two arguments and 7 is not read as an option name.
        ++i;
    }
    return SoakParseResult{options, {}};
}

std::string soakUsageText(const std::string& program) {
    return "usage: " + program +
           " [--games N] [--play-seconds S] [--seed N] [--picture-every N]\n"
           "       [--rss-growth-kb K | --no-rss-check] [--server-program PATH] [--failure-shot FILE]\n"
           "  --games N           games to play in this one process (200)\n"
           "  --play-seconds S    game seconds the bot plays before it gives up (16); shorter games\n"
           "                      take the same paths in fewer frames\n"
           "  --seed N            the run's clock and the pilot's choices (1)\n"
           "  --picture-every N   draw the pixels of one frame in N; every frame makes its draw list (120)\n"
           "  --rss-growth-kb K   resident memory may grow K kB from game 10 to the last (4096)\n"
           "  --no-rss-check      no bound on the growth (sanitizer builds); the summary still shows it\n"
           "  --server-program P  the game server to start on loopback (default: found beside the program)\n"
           "  --failure-shot FILE a picture of the screen when the run fails\n";
}

} // namespace desktop
