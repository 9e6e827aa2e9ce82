// The remaining names: property lists, sounds, layouts and the font resolve through the search
// paths; the font is a TrueType file; the generator writes the same bytes on every run, and
// makes exactly the particle files of the game's list.

#include "AssetNames.h"
#include "support/TempDir.h"

#include "engine/base/FileUtils.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// Binary mode keeps every byte as it is on disk. A file that can't be opened gives an empty
// string, not an error, so callers notice it through a size or content check.
std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(AssetFilesTest, EveryFileNameResolvesThroughTheSearchPaths) {
    assettest::useGeneratedResources();
    // A local list, so the names appended below leave the shared name lists alone.
    std::vector<std::string> names = assettest::gameAtlases();
    names.push_back(assettest::headAtlas());
    names.push_back(assettest::fontFile());
    // The loop walks pointers to the five lists, so no list is copied; the braces need all of them
    // to have the same type.
    for (const auto* list : {&assettest::particleFiles(), &assettest::musicFiles(), &assettest::effectFiles(),
                             &assettest::layoutFiles(), &assettest::loosePictures()}) {
        names.insert(names.end(), list->begin(), list->end());
    }
    for (const auto& name : names) {
        EXPECT_FALSE(engine::FileUtils::getInstance().fullPathForFilename(name).empty()) << name;
    }
    const std::string font = readAll(engine::FileUtils::getInstance().fullPathForFilename(assettest::fontFile()));
    // Stops here when the font is missing or cut short, since an unreadable file arrives as an
    // empty string.
    ASSERT_GE(font.size(), 4u);
    // The length 4 is required: the literal begins with a zero byte, and without a count the
    // string would end there and be empty.
    EXPECT_EQ(font.substr(0, 4), std::string("\0\1\0\0", 4)); // TrueType outlines
}

TEST(AssetFilesTest, TheGeneratorWritesTheSameBytesOnEveryRun) {
    testsupport::TempDir first("assetgen-a-"), second("assetgen-b-");
    // Each run is a separate process with its own output directory, so nothing held in memory by
    // the first can shape the second.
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
        // Taken from the directory above Resources, so a file keeps that prefix: Resources/a.png
        // under first is looked up as Resources/a.png under second.
        const auto relative = std::filesystem::relative(entry.path(), first.path());
        EXPECT_EQ(readAll(entry.path().string()), readAll(second.path() + relative.string())) << relative;
        ++compared;
    }
    // Without a minimum count, a generator that wrote next to nothing would pass the loop above.
    EXPECT_GE(compared, 50u);
}

TEST(AssetFilesTest, TheGeneratorRefusesParticlesTheGameDoesNotListOrLacks) {
    // Each case edits the parsed particle list through change; named is the particle the
    // generator's message must mention, and what labels a failure.
    struct Case {
        const char* what;
        std::function<void(rapidjson::Document&)> change;
        const char* named;
    };
    const std::vector<Case> cases = {
        {"a definition the game does not play",
         [](rapidjson::Document& doc) {
             // A deep copy of an existing definition, so the only thing wrong with the new entry
             // is its name. AddMember then moves the value out of stray.
             rapidjson::Value stray(doc["files"]["bomb"], doc.GetAllocator());
             doc["files"].AddMember("stray", stray, doc.GetAllocator());
         },
         "stray"},
        {"a listed file without a definition", [](rapidjson::Document& doc) { doc["files"].RemoveMember("life"); },
         "life"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir scratch("assetgen-particles-");
        // The edit is made on a scratch copy, which leaves the real sources untouched for other
        // tests.
        std::filesystem::copy(ASSETGEN_SOURCES_DIR, scratch.path() + "assets", std::filesystem::copy_options::recursive);
        const std::string list = scratch.path() + "assets/particles/particles.json";
        rapidjson::Document doc;
        doc.Parse(readAll(list).c_str());
        ASSERT_TRUE(doc.IsObject() && doc.HasMember("files")) << list;
        c.change(doc);
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        doc.Accept(writer);
        // The temporary stream closes at the end of this statement, so the edited list is fully on
        // disk before the generator starts.
        std::ofstream(list, std::ios::binary) << text.GetString();

        const std::string log = scratch.path() + "log.txt";
        const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 \"") + ASSETGEN_PROGRAM + "\" --out \"" +
                                    scratch.path() + "Resources\" --assets \"" + scratch.path() + "assets\" > \"" +
                                    log + "\" 2>&1";
        EXPECT_NE(std::system(command.c_str()), 0) << c.what;
        // A non-zero exit alone could come from any failure; the text, such as "particle stray",
        // ties it to the edited entry.
        EXPECT_NE(readAll(log).find(std::string("particle ") + c.named), std::string::npos) << c.what << ": "
                                                                                            << readAll(log);
    }
}

} // namespace
