// The remaining names: property lists, sounds, layouts and the font resolve through the search
// paths; the font is a TrueType file; and the generator writes the same bytes on every run.

#include "AssetNames.h"
#include "support/TempDir.h"

#include "engine/base/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(AssetFilesTest, EveryFileNameResolvesThroughTheSearchPaths) {
    assettest::useGeneratedResources();
    std::vector<std::string> names = assettest::gameAtlases();
    names.push_back(assettest::headAtlas());
    names.push_back(assettest::fontFile());
    for (const auto* list : {&assettest::particleFiles(), &assettest::musicFiles(), &assettest::effectFiles(),
                             &assettest::layoutFiles(), &assettest::loosePictures()}) {
        names.insert(names.end(), list->begin(), list->end());
    }
    for (const auto& name : names) {
        EXPECT_FALSE(engine::FileUtils::getInstance().fullPathForFilename(name).empty()) << name;
    }
    const std::string font = readAll(engine::FileUtils::getInstance().fullPathForFilename(assettest::fontFile()));
    ASSERT_GE(font.size(), 4u);
    EXPECT_EQ(font.substr(0, 4), std::string("\0\1\0\0", 4)); // TrueType outlines
}

TEST(AssetFilesTest, TheGeneratorWritesTheSameBytesOnEveryRun) {
    testsupport::TempDir first("assetgen-a-"), second("assetgen-b-");
    for (const auto* dir : {&first, &second}) {
        // Fontconfig keeps its caches for the life of the process; sanitizer builds would
        // report them as leaks of the generator.
        const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 \"") + ASSETGEN_PROGRAM +
                                    "\" --out \"" + dir->path() + "Resources\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    size_t compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(first.path() + "Resources")) {
        if (!entry.is_regular_file()) continue;
        const auto relative = std::filesystem::relative(entry.path(), first.path());
        EXPECT_EQ(readAll(entry.path().string()), readAll(second.path() + relative.string())) << relative;
        ++compared;
    }
    EXPECT_GE(compared, 50u);
}

} // namespace
