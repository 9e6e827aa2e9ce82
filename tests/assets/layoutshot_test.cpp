// The layout screenshot tool: a resource folder given relative to the working folder is found,
// and a folder without the generated assets fails the run with one line, not hundreds.

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Runs the screenshot program as a child process and judges it from outside, by its exit status,
// its printed text and the picture it writes. Both tests build a shell command, hand it to one
// runner and check the captured result, with temporary folders taking the output.
struct ToolRun {
    int status = -1;
    std::string output;
};

ToolRun run(const std::string& command) {
    ToolRun result;
    // The redirection binds to the last command in the string, the program itself, so its error
    // text lands in the same output.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) result.output += buffer;
    result.status = pclose(pipe);
    return result;
}

TEST(LayoutShotTool, FindsTheAssetsThroughARelativeResourceFolder) {
    testsupport::TempDir out("layoutshot-");
    // For a macro value of /a/b/c the command enters /a and passes plain b, which resolves only
    // against the working folder.
    const std::filesystem::path resources = std::filesystem::path(GAME_TEST_RESOURCES_DIR).parent_path();
    const std::string command = "cd \"" + resources.parent_path().string() + "\" && \"" LAYOUTSHOT_PROGRAM "\" --resources " + resources.filename().string() + " --out \"" + out.path() + "\"";
    ToolRun shot = run(command);
    EXPECT_EQ(shot.status, 0) << shot.output;
    EXPECT_EQ(shot.output, "");
    EXPECT_TRUE(std::filesystem::exists(out.path() + "GameOverLayer-result.png"));
}

TEST(LayoutShotTool, NoAssetsFailsWithOneLine) {
    testsupport::TempDir empty("noassets-");
    testsupport::TempDir out("layoutshot-");
    ToolRun shot = run("\"" LAYOUTSHOT_PROGRAM "\" --resources \"" + empty.path() + "\" --out \"" + out.path() + "\"");
    EXPECT_NE(shot.status, 0);
    EXPECT_NE(shot.output.find("not found"), std::string::npos) << shot.output;
    EXPECT_LE(std::count(shot.output.begin(), shot.output.end(), '\n'), 1) << shot.output;
}

} // namespace
