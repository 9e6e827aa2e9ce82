#pragma once
// The command line of the soak run.
//
//   stackfall-soak [--games N] [--play-seconds S] [--seed N] [--picture-every N]
//                  [--rss-growth-kb K | --no-rss-check] [--server-program PATH]
//                  [--failure-shot FILE]
//
// A bad option or value gives an error text and no options; --help asks for the usage text.

#include "Options.h"
#include "SoakPilot.h"

#include <optional>
#include <string>

namespace desktop {

struct SoakOptions {
    SoakPlan plan;
    // Frames from one drawn picture to the next; the others make their draw lists only.
    int pictureEvery = 120;
    // Resident memory may grow this much from the end of game 10 to the end of the last game.
    long rssGrowthKb = 4096;
    // Under a sanitizer the freed blocks wait in its quarantine, so resident memory grows by
    // design; the leak check at exit does the work there.
    bool checkRss = true;
    // The game server program; empty: the one beside the soak program or in the build tree.
    std::string serverProgram;
    // Where the picture of the screen goes when the run fails; empty: none.
    std::string failureShot;
    bool help = false;
};

using SoakParseResult = ParsedOptions<SoakOptions>;

SoakParseResult parseSoakOptions(int argc, const char* const* argv);
std::string soakUsageText(const std::string& program);

} // namespace desktop
