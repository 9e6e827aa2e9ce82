// The layout viewer without a display: asked for a window, it says it needs one and ends
// (it used to wait for a window nobody could see or close); with --png it draws offscreen.
// Each run is bounded by a time limit, so a viewer that hangs fails instead of stalling.

#include "support/StackfallRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kLimitSeconds = 30;
constexpr int kStoppedAtTheLimit = 124;

// The viewer on the generated assets with no display (DISPLAY, WAYLAND_DISPLAY and
// SDL_VIDEODRIVER unset); the exit code, and what it printed in output.
int runViewer(const testsupport::TempDir& dir, const std::string& args, std::string* output) {
    return testsupport::runStackfall(VIEWER_PROGRAM, "", "--resources " + std::string(GAME_TEST_RESOURCES_DIR) + " " + args,
                                     dir.file("output.txt"), output, kLimitSeconds);
}

TEST(ViewerWithoutADisplay, AWindowIsRefusedWithTheOffscreenWayOut) {
    testsupport::TempDir dir;
    std::string output;
    for (const char* args : {"--layout WelcomeLayer.csb", ""}) {
        const int code = runViewer(dir, args, &output);
        EXPECT_NE(code, kStoppedAtTheLimit) << "the viewer waited for a window: " << args;
        EXPECT_EQ(code, 2) << args << "\n"
                           << output;
        EXPECT_NE(output.find("no display"), std::string::npos) << output;
        EXPECT_NE(output.find("--png"), std::string::npos) << output;
    }
}

TEST(ViewerWithoutADisplay, DrawsTheLayoutOffscreenIntoAPicture) {
    testsupport::TempDir dir;
    std::string output;
    const std::string picture = dir.file("welcome.png");
    EXPECT_EQ(runViewer(dir, "--layout WelcomeLayer.csb --png " + picture, &output), 0) << output;
    EXPECT_GT(std::filesystem::file_size(picture), 0u) << output;
}

} // namespace
