#include "scene/StartCheck.h"

#include "manager/GameDataManager.h"
#include "manager/UserDataManager.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/DefaultFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TrueTypeFont.h"
#include "engine/ui/LayoutDescription.h"

#include <initializer_list>

namespace {

constexpr const char* kAtlases[] = {"plist/atlas_0.plist", "plist/frame.plist"};
// Every screen's layout; a screen without its own shows no buttons and cannot be left.
constexpr const char* kLayouts[] = {"WelcomeLayer.csb", "BuySkillLayer.csb", "GameOverLayer.csb",
                                    "ChooseLoginWayLayer.csb", "InputNameLayer.csb", "RankLayer.csb"};
// The font is opened, not only looked for: a damaged one draws no text on any screen. Any size
// tells whether the file is a font.
constexpr int kFontCheckSize = 30;

// The picture of an atlas: the property list's name with ".png", as the generated atlases are.
std::string atlasPicture(const std::string& plist) { return plist.substr(0, plist.rfind('.')) + ".png"; }

std::string missingOrDamaged(const std::string& file) {
    return "The game file " + file + " is missing or damaged.";
}

} // namespace

std::string playerFolderProblem() {
    if (!UserDataManager::isFolderInUseElsewhere()) return {};
    return "The player folder " + engine::FileUtils::getInstance().getWritablePath() +
           " is in use by a running game. Close that game first.";
}

std::string gameFilesProblem() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (std::string tables = GameDataManager::getInstance()->findTableProblem(); !tables.empty())
        return "A game file is damaged: " + tables + ".";
    for (const char* plist : kAtlases) {
        // Loaded now once and for all: the scenes load them again, which then does nothing.
        if (engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist) > 0) continue;
        const std::string picture = atlasPicture(plist);
        if (files.isFileExist(plist) && engine::TextureCache::getInstance().addImage(picture) == nullptr)
            return missingOrDamaged(picture);
        return missingOrDamaged(plist);
    }
    if (engine::TrueTypeFont::load(engine::kDefaultFontFile, kFontCheckSize) == nullptr)
        return missingOrDamaged(engine::kDefaultFontFile);
    for (const char* layout : kLayouts)
        if (!engine::loadLayoutFile(layout).valid) return missingOrDamaged(layout);
    return {};
}

std::string startProblem() {
    std::string problem = playerFolderProblem();
    if (problem.empty()) problem = gameFilesProblem();
    if (!problem.empty()) engine::log("the game cannot start: %s", problem.c_str());
    return problem;
}
