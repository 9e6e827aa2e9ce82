#pragma once
// Runs the desktop game as a program for the tests that play it whole: a clean environment of
// its own (no display), extra settings before the command, its output captured in a file. A
// run past the time limit is stopped, so a game that hangs fails its test instead of stalling
// the suite. The limit is far above a game's time on a quiet machine (20 to 50 s): a sanitizer
// build on two busy cores plays the same game three to five times slower.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace testsupport {

// The exit code (124 when stopped at the time limit), or -1 when the game died of a signal;
// `output` gets what the game printed.
inline int runStackfall(const std::string& program, const std::string& settings,
                        const std::string& args, const std::string& outputFile,
                        std::string* output, int limitSeconds = 400) {
    const std::string command = "timeout " + std::to_string(limitSeconds) +
                                " env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + settings +
                                " " + program + " " + args + " > " + outputFile + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    *output = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace testsupport
