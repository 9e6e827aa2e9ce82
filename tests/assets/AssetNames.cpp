/*
 * Supplies the lists of names that the asset tests look up, and points the engine at the generated
 * files. Some lists are spelled out here; the particles, sounds and font come from the game's own
 * constants, so they follow changes there. Lists returned by reference are built on first use and
 * live until the program ends, while gameFrames() builds a new one per call from the fixed names
 * and animations().
 */
#include "AssetNames.h"

#include "engine/base/FileUtils.h"
#include "engine/render/DefaultFont.h"
#include "manager/EffectFiles.h"

#include <cstdio>

namespace assettest {

// The path is a macro that must be defined when this file is compiled.
std::string resourceRoot() { return GAME_TEST_RESOURCES_DIR; }

void useGeneratedResources() {
    auto& files = engine::FileUtils::getInstance();
    files.setDefaultResourceRootPath(resourceRoot());
    files.setSearchPaths({"res", "data", "brick", "pic"});
    // Cached lookups may hold paths found under the earlier root, so they are cleared after the
    // new paths are set.
    files.purgeCachedEntries();
}

// The number is the count of frames, and frames are numbered from 1: {"new", 9} stands for
// new01.png to new09.png.
const std::vector<AnimationName>& animations() {
    static const std::vector<AnimationName> all = {
        {"Comp_", 9},
        {"new", 9},
        {"xuan", 17},
        {"loading", 8},
        {"tixing", 25},
        {"dianji_", 15},
        {"huadong_", 8},
        {"libao_", 11},
    };
    return all;
}

// Pads to two digits: 9 gives "09" and 10 gives "10", so frame 10 of "xuan" is xuan10.png.
std::string animationFrame(const std::string& name, int index) {
    char digits[16];
    std::snprintf(digits, sizeof digits, index <= 9 ? "0%d" : "%d", index);
    return name + digits + ".png";
}

// Gives 149 names: 24 numbered ones from the first loop, 23 listed by hand and 102 animation
// frames.
std::vector<std::string> gameFrames() {
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) {
        names.push_back("color_" + std::to_string(i) + ".png");
        names.push_back("color_shoot_" + std::to_string(i) + ".png");
        // Skills are numbered from 1 while colours start at 0, so this loop yields color_0 to
        // color_7 but skill_1 to skill_8.
        names.push_back("skill_" + std::to_string(i + 1) + ".png");
    }
    for (const char* name : {"ui_h.png", "ui_v.png", "ui_coin.png", "ui_bomb.png", "ui_random.png", "ui_ice.png",
                             "ui_life.png", "ui_white.png", "ui_active_red.png", "coin.png", "coin_01.png",
                             "pause.png", "resume.png", "continue.png", "continuep.png", "btn.png", "btnp.png",
                             "graybtn.png", "graybtnp.png", "popwindowbg.png", "baseline.png", "finger.png",
                             "liwuhe.png"}) {
        names.push_back(name);
    }
    for (const auto& animation : animations()) {
        for (int i = 1; i <= animation.frames; ++i) names.push_back(animationFrame(animation.name, i));
    }
    return names;
}

const std::vector<std::string>& gameAtlases() {
    static const std::vector<std::string> all = {"plist/atlas_0.plist", "plist/frame.plist"};
    return all;
}

const std::string& headAtlas() {
    static const std::string name = "ui_facebook/snsHeads.plist";
    return name;
}

const std::vector<std::string>& loosePictures() {
    // The lambda runs once, when the static is first set up, and gives 6 fixed names plus 16
    // colour pictures. Those 16 are also in gameFrames(), so they must exist both as atlas frames
    // and as loose files.
    static const std::vector<std::string> all = [] {
        std::vector<std::string> names = {"tavo.png", "on.png", "off.png", "head1.png", "ui_head_fg.png",
                                          "ui_head_refresh.png"};
        for (int i = 0; i < 8; ++i) {
            names.push_back("color_" + std::to_string(i) + ".png");
            names.push_back("color_shoot_" + std::to_string(i) + ".png");
        }
        return names;
    }();
    return all;
}

const std::vector<std::string>& particleFiles() {
    static const std::vector<std::string> all(effectfiles::PARTICLES.begin(), effectfiles::PARTICLES.end());
    return all;
}

namespace {

// The sounds of the game's list that are music (or not).
std::vector<std::string> soundFiles(bool music) {
    std::vector<std::string> files;
    // The flag splits the list in two: a sound lands in musicFiles() or in effectFiles(), not in
    // both.
    for (const effectfiles::Sound& sound : effectfiles::SOUNDS) {
        if (sound.music == music) files.push_back(sound.file);
    }
    return files;
}

} // namespace

const std::vector<std::string>& musicFiles() {
    static const std::vector<std::string> all = soundFiles(true);
    return all;
}

const std::vector<std::string>& effectFiles() {
    static const std::vector<std::string> all = soundFiles(false);
    return all;
}

const std::vector<std::string>& layoutFiles() {
    static const std::vector<std::string> all = {"WelcomeLayer.csb", "GameOverLayer.csb", "BuySkillLayer.csb",
                                                 "ChooseLoginWayLayer.csb", "InputNameLayer.csb", "RankLayer.csb"};
    return all;
}

const std::string& fontFile() {
    // Held as a static string because the function returns a reference, which must outlive the
    // call.
    static const std::string name = engine::kDefaultFontFile;
    return name;
}

} // namespace assettest
