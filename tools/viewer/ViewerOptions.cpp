/*
 * Turns the viewer's arguments into a ViewerOptions and supplies the usage text.
 * parseViewerOptions goes through the arguments once, and options with a value pull in the next
 * argument by moving the loop's own index. The first bad argument ends the parse with error set,
 * while options filled before it keep their new values. A repeated option overwrites the earlier
 * value, except --atlas, which collects.
 */
#include "ViewerOptions.h"

#include <cstdlib>

namespace viewer {

namespace {
// Accepts 1 to 100000 and leaves out alone otherwise. Trailing text such as "12a" fails because
// strtol stops before the end; an overflowing number is clamped by strtol and then fails the range
// test.
bool toInt(const std::string& text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value <= 0 || value > 100000) return false;
    out = static_cast<int>(value);
    return true;
}
} // namespace

const char* viewerUsage() {
    return "usage: viewer [--resources DIR] [--atlas FILE.plist]... [--layout FILE.csb]\n"
           "              [--particle FILE.plist] [--png OUT.png [--frames N]] [--size WxH] [--tree]\n"
           "Shows the layout (or, without one, every frame of the atlases) in a window, or\n"
           "draws it offscreen into OUT.png after N frames (30). Without --atlas the game's\n"
           "plist/atlas_0.plist and plist/frame.plist are loaded. --tree prints the layout's\n"
           "nodes with their names, kinds, positions and sizes.\n";
}

bool parseViewerOptions(const std::vector<std::string>& args, ViewerOptions& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument whatever it looks like, so "--png --tree" names a file "--tree".
        // Advancing i here keeps the loop from reading the value as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a bad argument after --help still fails.
            options.help = true;
        } else if (arg == "--resources") {
            if (!value(options.resources)) return false;
        } else if (arg == "--atlas") {
            if (!value(text)) return false;
            options.atlases.push_back(text);
        } else if (arg == "--layout") {
            if (!value(options.layout)) return false;
        } else if (arg == "--particle") {
            if (!value(options.particle)) return false;
        } else if (arg == "--png") {
            if (!value(options.png)) return false;
        } else if (arg == "--frames") {
            if (!value(text)) return false;
            if (!toInt(text, options.frames)) {
                error = "--frames needs a positive number";
                return false;
            }
        } else if (arg == "--size") {
            if (!value(text)) return false;
            const size_t x = text.find('x');
            // "800x600" splits at index 3 into 800 and 600. "800x" fails on the empty height, and
            // by then the width has already been stored.
            if (x == std::string::npos || !toInt(text.substr(0, x), options.width) ||
                !toInt(text.substr(x + 1), options.height)) {
                error = "--size needs WIDTHxHEIGHT";
                return false;
            }
        } else if (arg == "--tree") {
            options.listTree = true;
        } else {
            error = "unknown argument " + arg;
            return false;
        }
    }
    return true;
}

} // namespace viewer
