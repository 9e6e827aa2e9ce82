#pragma once
// The viewer's command line.

#include <string>
#include <vector>

namespace viewer {

struct ViewerOptions {
    std::string resources;            // resource root; empty: the engine's default
    std::vector<std::string> atlases; // plist atlases to load; empty: the game's two
    std::string layout;               // designer file to show
    std::string particle;             // particle file to show at the centre
    std::string png;                  // write the picture offscreen instead of opening a window
    int frames = 30;                  // frames run before the picture is taken
    int width = 540;                  // picture or window size in pixels
    int height = 960;
    bool listTree = false; // print the node tree of the layout
    bool help = false;
};

// Reads the arguments; false with a message in error for an unknown or incomplete one.
bool parseViewerOptions(const std::vector<std::string>& args, ViewerOptions& options, std::string& error);

const char* viewerUsage();

} // namespace viewer
