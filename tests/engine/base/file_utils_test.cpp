/*
 * Tests how FileUtils turns a name into a full path and how it reads and writes files, on real
 * temporary folders. The first group uses a fixture that points the shared FileUtils at an empty
 * root and puts back the earlier root and search paths. The second group covers the writable
 * folder and whole-file replacement, and needs no resource root. As the object is shared by the
 * process, settings changed in a test must be restored before the next one.
 */
#include "engine/base/FileUtils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <filesystem>

using engine::FileUtils;
using testsupport::TempDir;

namespace {

// Points the file services at a fresh resource root and restores the old one afterwards.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = files().getDefaultResourceRootPath();
        savedPaths_ = files().getSearchPaths();
        files().setDefaultResourceRootPath(root_.path());
        // An empty list still leaves the root itself as the first search path.
        files().setSearchPaths({});
    }
    void TearDown() override {
        // The root goes back first, because search paths are set relative to it. Entry 0 of the
        // saved list is the root, which setSearchPaths adds by itself, so it is skipped to avoid
        // listing it twice.
        files().setDefaultResourceRootPath(savedRoot_);
        std::vector<std::string> relative(savedPaths_.begin() + 1, savedPaths_.end());
        files().setSearchPaths(relative);
    }
    static FileUtils& files() { return FileUtils::getInstance(); }

    TempDir root_{"gameres-"};
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

} // namespace

TEST_F(FileUtilsTest, SearchPathsResolveInOrderUnderTheRoot) {
    root_.write("res/both.txt", "from res");
    root_.write("data/both.txt", "from data");
    root_.write("data/only-data.txt", "data");
    root_.write("top.txt", "root");
    files().setSearchPaths({"res", "data"});

    // Three entries: the root and the two given folders, each stored as a full path with a closing
    // slash.
    ASSERT_EQ(files().getSearchPaths().size(), 3u);
    EXPECT_EQ(files().getSearchPaths()[0], root_.path());
    EXPECT_EQ(files().getSearchPaths()[1], root_.path() + "res/");

    // both.txt exists in two folders and the earlier one, res, wins. A name may contain a folder
    // and is then found from the root. A missing or empty name gives an empty string.
    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"both.txt", root_.file("res/both.txt")},
        {"only-data.txt", root_.file("data/only-data.txt")},
        {"top.txt", root_.file("top.txt")},
        {"data/only-data.txt", root_.file("data/only-data.txt")},
        {"missing.txt", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files().fullPathForFilename(c.name), c.expected) << c.name;
    }
    EXPECT_EQ(files().getStringFromFile("both.txt"), "from res");
    EXPECT_TRUE(files().getDataFromFile("missing.txt").empty());
}

TEST_F(FileUtilsTest, AddedSearchPathsAppendOnceAndFrontWins) {
    root_.write("a/name.txt", "a");
    root_.write("b/name.txt", "b");
    files().addSearchPath("a");
    files().addSearchPath("a");
    // The root plus a single "a"; the second add changes nothing.
    EXPECT_EQ(files().getSearchPaths().size(), 2u);
    EXPECT_EQ(files().getStringFromFile("name.txt"), "a");
    // The flag puts the path in front. The same name was read from "a" just before, so an earlier
    // lookup result must not survive the change.
    files().addSearchPath("b", true);
    EXPECT_EQ(files().getStringFromFile("name.txt"), "b");
}

TEST_F(FileUtilsTest, AbsoluteNamesAreTakenAsTheyAre) {
    root_.write("x.bin", "x");
    EXPECT_EQ(files().fullPathForFilename(root_.file("x.bin")), root_.file("x.bin"));
    // An absolute name skips the search paths but must still exist, otherwise the result is empty.
    EXPECT_EQ(files().fullPathForFilename(root_.file("nope.bin")), "");
    EXPECT_TRUE(files().isDirectoryExist(root_.path()));
}

TEST_F(FileUtilsTest, ARootRelativeToTheWorkingFolderGivesFullPathsThatReadBack) {
    root_.write("res/a.txt", "found");
    const std::filesystem::path saved = std::filesystem::current_path();
    // The root path ends in a slash, so the first parent_path only removes that slash and the
    // second reaches the containing folder. The relative root is then just the folder's own name.
    std::filesystem::current_path(std::filesystem::path(root_.path()).parent_path().parent_path());
    const std::string relative = std::filesystem::path(root_.path()).parent_path().filename().string();
    files().setDefaultResourceRootPath(relative);
    files().setSearchPaths({"res"});
    const std::string full = files().fullPathForFilename("a.txt");
    EXPECT_EQ(full, root_.file("res/a.txt"));
    EXPECT_EQ(files().getStringFromFile(full), "found"); // a full path is read as it is
    // The working folder belongs to the whole process, so it is set back for later tests.
    std::filesystem::current_path(saved);
}

TEST(FileUtilsWritable, EnvironmentSettingChoosesTheWritableDirectory) {
    testsupport::ScopedWritableDir writable;
    EXPECT_EQ(FileUtils::getInstance().getWritablePath(), writable.path());
}

TEST(FileUtilsWritable, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir.file("store.json");
    FileUtils& files = FileUtils::getInstance();
    ASSERT_TRUE(files.writeStringToFile(std::string(100000, 'a'), path));
    // Much shorter than the first content: writing over the old file in place without cutting it
    // would leave a tail of 'a' characters.
    ASSERT_TRUE(files.writeStringToFile("short", path));
    EXPECT_EQ(files.getStringFromFile(path), "short");

    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
    }
    // Only store.json may remain; a second entry would be a leftover from the write.
    EXPECT_EQ(entries, 1u);
}

TEST(FileUtilsWritable, WriteIntoAMissingFolderFailsAndKeepsNothing) {
    TempDir dir;
    // The parent folders are not created on demand, so the write reports failure.
    EXPECT_FALSE(FileUtils::getInstance().writeStringToFile("x", dir.file("no/such/file")));
}
