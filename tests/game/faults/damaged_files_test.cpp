// The desktop game played whole (headless autopilot) on damaged files: a copy of the generated
// assets with a picture or a sound missing, or a picture, property list, layout or table cut
// short, and a writable folder whose store is not a database and whose user cache is cut. Each time the game logs the file,
// brings its scenes up without it and ends cleanly: no crash, no hang.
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

class DamagedAssets : public ::testing::TestWithParam<DamagedAsset> {};

TEST_P(DamagedAssets, AreLoggedAndTheScenesComeUpWithoutThem) {
    const DamagedAsset& asset = GetParam();
    testsupport::TempDir dir;
    const fs::path resources = dir.file("Resources");
    fs::copy(GAME_TEST_RESOURCES_DIR, resources, fs::copy_options::recursive);
    const fs::path damaged = resources / asset.file;
    ASSERT_TRUE(fs::is_regular_file(damaged)) << damaged;
    if (asset.damage == Damage::Missing) {
        fs::remove(damaged);
    } else {
        fs::resize_file(damaged, fs::file_size(damaged) / 2);
    }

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
        DamagedAsset{"CutAtlasPicture", "res/plist/atlas_0.png", Damage::CutInHalf,
                     "cannot decode", kEveryScene},
        DamagedAsset{"CutAtlasPropertyList", "res/plist/frame.plist", Damage::CutInHalf,
                     "frame.plist", kEveryScene},
        DamagedAsset{"MissingParticle", "res/particle/blue.plist", Damage::Missing,
                     "particle/blue.plist", kEveryScene},
        // Without its layout the shop shows no button to start a game: the autopilot stops
        // there and the game still ends cleanly.
        DamagedAsset{"CutShopLayout", "res/BuySkillLayer.csb", Damage::CutInHalf, "layout BuySkillLayer.csb", {"01-launch.png", "02-welcome.png"}},
        DamagedAsset{"CutStageTable", "data/leveldata.bytes", Damage::CutInHalf,
                     "[leveldata]: the table file ends inside row", kEveryScene},
        DamagedAsset{"CutSkillTable", "data/skill.bytes", Damage::CutInHalf,
                     "[skill]: the table file ends inside row", kEveryScene}),
    [](const ::testing::TestParamInfo<DamagedAsset>& param) { return std::string(param.param.name); });

TEST(DamagedPlayerData, TheGameStartsAfreshLogsItAndKeepsTheDamagedStore) {
    testsupport::TempDir dir;
    ASSERT_TRUE(fs::create_directories(dir.file("data")));
    dir.write("data/game_store.sqlite", std::string(4096, '\x5a') + "not a database");
    dir.write("data/sns_user_db", "{\"sns_user_my\":[1,2,");

    std::string output;
    ASSERT_EQ(0, play(dir, "", &output)) << tail(output);
    EXPECT_NE(std::string::npos, output.find("is damaged; starting an empty store")) << tail(output);
    EXPECT_NE(std::string::npos, output.find("the user cache file is damaged")) << tail(output);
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
