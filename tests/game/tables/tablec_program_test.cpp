// Runs the table tool itself as the build and the designers do.

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A status of -1 means the tool did not exit normally, or has not been run yet.
struct ToolRun {
    int status = -1;
    std::string errors;
};

// Runs tablec with the arguments; its standard error is kept in a file of the directory.
ToolRun runTool(const testsupport::TempDir& dir, const std::string& arguments) {
    const std::string errorFile = dir.file("stderr.txt");
    // The shell splits this line, so the program and error file are put in single quotes here,
    // while callers quote each path inside the arguments themselves.
    const std::string command =
        std::string("'") + TABLEC_PROGRAM + "' " + arguments + " 2>'" + errorFile + "'";
    ToolRun run;
    const int raw = std::system(command.c_str());
    // The raw value is a wait status, not an exit code: an exit with 1 usually arrives as 256 and
    // has to be unpacked before it can be compared.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errorFile);
    run.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

std::string readFile(const std::string& path) {
    // Binary mode keeps the line ends as they are, so comparisons are byte for byte. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(TableProgram, CompilesAndDumpsBack) {
    testsupport::TempDir dir;
    // The sheet is already written the way the dump writes it, with quotes only around the cell
    // that holds a comma, so the round trip can be compared as exact text.
    const std::string sheet =
        "ID:uint8*,name:string,energy:int\n1,Row Blast,20\n2,\"Bomb, big\",30\n";
    dir.write("skill.csv", sheet);
    const ToolRun compiled =
        runTool(dir, "compile '" + dir.file("skill.csv") + "' '" + dir.file("skill.bytes") + "'");
    EXPECT_EQ(compiled.status, 0) << compiled.errors;
    ASSERT_TRUE(std::filesystem::exists(dir.file("skill.bytes")));

    const ToolRun dumped =
        runTool(dir, "dump '" + dir.file("skill.bytes") + "' '" + dir.file("back.csv") + "'");
    EXPECT_EQ(dumped.status, 0) << dumped.errors;
    EXPECT_EQ(readFile(dir.file("back.csv")), sheet);
}

TEST(TableProgram, BadSheetIsReportedAndNothingIsWritten) {
    testsupport::TempDir dir;
    dir.write("bad.csv", "ID:uint8*,energy:int\n1,20\n300,x\n");
    dir.write("old.bytes", "previous content");
    const ToolRun run =
        runTool(dir, "compile '" + dir.file("bad.csv") + "' '" + dir.file("old.bytes") + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find(dir.file("bad.csv") + ":3:1: '300' does not fit uint8"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find(dir.file("bad.csv") + ":3:5: 'x' is not a whole number"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(readFile(dir.file("old.bytes")), "previous content");
}

// Content that is not a table ends with status 1, like a bad sheet. A missing input, a missing
// argument and an empty command line end with 2.
TEST(TableProgram, RefusesWhatIsNotATableAndWrongUse) {
    testsupport::TempDir dir;
    dir.write("text.bytes", "not a table");
    EXPECT_EQ(
        runTool(dir, "dump '" + dir.file("text.bytes") + "' '" + dir.file("out.csv") + "'").status,
        1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.csv")));
    EXPECT_EQ(runTool(dir, "dump '" + dir.file("missing.bytes") + "'").status, 2);
    EXPECT_EQ(runTool(dir, "compile only-one-argument").status, 2);
    EXPECT_EQ(runTool(dir, "").status, 2);
}

} // namespace
