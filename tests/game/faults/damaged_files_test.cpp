// The desktop game played whole (headless autopilot) on damaged files: a copy of the generated
// assets with a file missing or cut short, and a writable folder whose store is not a database
// and whose user cache is cut. A file the game can play without (a sound, a particle, the
// launch picture) is logged and the scenes come up without it; a file it cannot play without
// (a table, an atlas, a layout, the resources folder itself) stops it at start with a message
// that names the file and a non-zero exit. Never a crash, a hang or a broken game.
#include "support/StackfallRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Damage { Missing,
                    CutInHalf };

struct DamagedAsset {
    const char* name; // of the test case
    const char* file; // under the resources folder
    Damage damage;
    const char* logged;              // a text of the game's log line about it
    std::vector<const char*> scenes; // screenshots that must come up
};

std::ostream& operator<<(std::ostream& out, const DamagedAsset& asset) { return out << asset.name; }

const std::vector<const char*> kEveryScene = {"01-launch.png", "02-welcome.png", "03-shop.png",
                                              "04-playing.png", "08-rank.png"};

// The game on a fresh writable folder; the autopilot plays two seconds, gives up and opens the
// rank board.
int play(const testsupport::TempDir& dir, const std::string& settings, std::string* output) {
    return testsupport::runStackfall(STACKFALL_PATH,
                                     settings + " GAME_WRITABLE_DIR=" + dir.file("data"),
                                     "--headless --seed 1700000000 --autoplay 2 --shots " + dir.file("shots"),
                                     dir.file("output.txt"), output);
}

std::string tail(const std::string& text) {
    return text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
}

// A copy of the generated assets in the folder with one file (or folder) missing or cut in
// half; empty (a test failure) when that file is not among the assets.
fs::path damagedResources(const testsupport::TempDir& dir, const char* file, Damage damage) {
    const fs::path resources = dir.file("Resources");
    fs::copy(GAME_TEST_RESOURCES_DIR, resources, fs::copy_options::recursive);
    const fs::path damaged = resources / file;
    if (damage == Damage::Missing ? !fs::exists(damaged) : !fs::is_regular_file(damaged)) {
        ADD_FAILURE() << damaged << " is not among the assets";
        return {};
    }
    if (damage == Damage::Missing) {
        fs::remove_all(damaged);
    } else {
        fs::resize_file(damaged, fs::file_size(damaged) / 2);
    }
    return resources;
}

class DamagedAssets : public ::testing::TestWithParam<DamagedAsset> {};

TEST_P(DamagedAssets, AreLoggedAndTheScenesComeUpWithoutThem) {
    const DamagedAsset& asset = GetParam();
    testsupport::TempDir dir;
    const fs::path resources = damagedResources(dir, asset.file, asset.damage);
    ASSERT_FALSE(resources.empty());

    std::string output;
    EXPECT_EQ(0, play(dir, "GAME_RESOURCE_ROOT=" + resources.string(), &output)) << tail(output);
    EXPECT_NE(std::string::npos, output.find(asset.logged)) << tail(output);
    for (const char* scene : asset.scenes)
        EXPECT_TRUE(fs::exists(dir.file("shots/") + scene)) << scene << "\n"
                                                            << tail(output);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedAssets,
    ::testing::Values(
        DamagedAsset{"MissingLaunchPicture", "res/tavo.png", Damage::Missing,
                     "cannot load picture 'tavo.png'", kEveryScene},
        DamagedAsset{"MissingSounds", "res/sound/shoot.mp3", Damage::Missing,
                     "no such sound file: sound/shoot.mp3", kEveryScene},
        DamagedAsset{"MissingParticle", "res/particle/blue.plist", Damage::Missing,
                     "particle/blue.plist", kEveryScene}),
    [](const ::testing::TestParamInfo<DamagedAsset>& param) { return std::string(param.param.name); });

// A file the game cannot play without: the run stops at start, says which file, and no scene
// of the game comes up (no black screen forever, no game without prices or colours).
struct NeededFile {
    const char* name;
    const char* file; // under the resources folder; empty: the whole folder
    Damage damage;
    const char* named; // the file as the message names it
};

std::ostream& operator<<(std::ostream& out, const NeededFile& file) { return out << file.name; }

class DamagedNeededFiles : public ::testing::TestWithParam<NeededFile> {};

TEST_P(DamagedNeededFiles, StopTheGameAtStartWithAMessageNamingTheFile) {
    const NeededFile& needed = GetParam();
    testsupport::TempDir dir;
    const fs::path resources = damagedResources(dir, needed.file, needed.damage);
    ASSERT_FALSE(resources.empty());

    std::string output;
    EXPECT_EQ(1, play(dir, "GAME_RESOURCE_ROOT=" + resources.string(), &output)) << tail(output);
    EXPECT_NE(std::string::npos, output.find("stackfall: ")) << tail(output);
    EXPECT_NE(std::string::npos, output.find(needed.named)) << "the message names the file:\n"
                                                            << tail(output);
    EXPECT_EQ(std::string::npos, output.find("score: ")) << "a game was played:\n"
                                                         << tail(output);
    EXPECT_FALSE(fs::exists(dir.file("shots/02-welcome.png")));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedNeededFiles,
    ::testing::Values(
        NeededFile{"MissingResourcesFolder", "", Damage::Missing, "data/leveldata.bytes"},
        NeededFile{"CutAtlasPicture", "res/plist/atlas_0.png", Damage::CutInHalf, "plist/atlas_0.png"},
        NeededFile{"CutAtlasPropertyList", "res/plist/frame.plist", Damage::CutInHalf, "plist/frame.plist"},
        NeededFile{"CutWelcomeLayout", "res/WelcomeLayer.csb", Damage::CutInHalf, "WelcomeLayer.csb"},
        NeededFile{"CutShopLayout", "res/BuySkillLayer.csb", Damage::CutInHalf, "BuySkillLayer.csb"},
        NeededFile{"MissingStageTable", "data/leveldata.bytes", Damage::Missing, "data/leveldata.bytes"},
        NeededFile{"CutStageTable", "data/leveldata.bytes", Damage::CutInHalf, "data/leveldata.bytes is cut short"},
        // Cut, the skill table lost skills 3 to 8, which then cost nothing.
        NeededFile{"CutSkillTable", "data/skill.bytes", Damage::CutInHalf, "data/skill.bytes is cut short"},
        NeededFile{"MissingFont", "res/fonts/myfonts.TTF", Damage::Missing, "fonts/myfonts.TTF"}),
    [](const ::testing::TestParamInfo<NeededFile>& param) { return std::string(param.param.name); });

TEST(DamagedPlayerData, TheGameStartsAfreshTellsThePlayerAndKeepsTheDamagedFiles) {
    testsupport::TempDir dir;
    ASSERT_TRUE(fs::create_directories(dir.file("data")));
    dir.write("data/game_store.sqlite", std::string(4096, '\x5a') + "not a database");
    dir.write("data/sns_user_db", "{\"sns_user_my\":[1,2,");

    std::string output;
    ASSERT_EQ(0, play(dir, "", &output)) << tail(output);
    EXPECT_NE(std::string::npos, output.find("is damaged; starting an empty store")) << tail(output);
    EXPECT_NE(std::string::npos, output.find("the user cache file is damaged")) << tail(output);
    // The welcome screen tells the player, naming where each damaged copy is kept.
    EXPECT_NE(std::string::npos, output.find("told the player: Your saved game was damaged")) << tail(output);
    EXPECT_NE(std::string::npos, output.find(dir.file("data/game_store.sqlite.damaged-"))) << tail(output);
    EXPECT_NE(std::string::npos, output.find("Your guest login was damaged")) << tail(output);
    EXPECT_NE(std::string::npos, output.find(dir.file("data/sns_user_db.damaged-"))) << tail(output);
    for (const char* scene : kEveryScene)
        EXPECT_TRUE(fs::exists(dir.file("shots/") + scene)) << scene;
    // The damaged file is kept beside the fresh store for diagnosis.
    EXPECT_TRUE(fs::is_regular_file(dir.file("data/game_store.sqlite")));
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dir.file("data")))
        if (entry.path().filename().string().rfind("game_store.sqlite.damaged-", 0) == 0) ++kept;
    EXPECT_EQ(1, kept);
}

} // namespace
