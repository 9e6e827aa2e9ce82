#pragma once
// The game's assets and tables as the running game has them, for tests that play scenes: the
// build's generated resources on the game's search paths, and the four tables loaded once per
// game state (they never change). Programs that use it link game_tables.

#include "manager/GameDataManager.h"
#include "manager/GameState.h"
#include "table/ExcelParser.h"
#include "table/PlatformFuncImpl.h"

#include "engine/base/FileUtils.h"
#include "engine/ui/LayoutLoader.h"

#include <string>

namespace testsupport {

// The generated resources (a folder ending in '/') on the search paths "res", "data",
// "brick" and "pic".
inline void useGeneratedResources(const std::string& resourceRoot) {
    auto& files = engine::FileUtils::getInstance();
    files.setDefaultResourceRootPath(resourceRoot);
    files.setSearchPaths({"res", "data", "brick", "pic"});
    files.purgeCachedEntries();
}

// The tables as start-up loads them, in English, unless the game state holds them already
// (a reset of the game state lets them go with the rest).
inline void loadGameTables() {
    const auto* held = GameState::get().find<GameDataManager>(GameSlot::GAME_DATA);
    if (held != nullptr && held->getChapterBaseData() != nullptr) return;
    CT::ExcelParser::SetPath("data/");
    GameDataManager::getInstance()->loadLocalLanguage("en");
    CT::PlatformFuncImpl::install();
    GameDataManager::getInstance()->parseConfigData();
}

// The game's language for the life of the object, as start-up sets it: the message table of the
// language ("en" or "cn") and the layouts' texts read from it. English tables and the layouts'
// written texts come back afterwards.
class ScopedGameLanguage {
public:
    explicit ScopedGameLanguage(const std::string& language) {
        use(language);
        engine::ui::LayoutLoader::setTextLookup(
            [](const std::string& key, const std::string& written) { return GameDataManager::message(key, written); });
    }
    ~ScopedGameLanguage() {
        engine::ui::LayoutLoader::setTextLookup(nullptr);
        use("en");
    }
    ScopedGameLanguage(const ScopedGameLanguage&) = delete;
    ScopedGameLanguage& operator=(const ScopedGameLanguage&) = delete;

private:
    static void use(const std::string& language) {
        loadGameTables();
        GameDataManager::getInstance()->loadLocalLanguage(language);
        GameDataManager::getInstance()->parseConfigData();
    }
};

} // namespace testsupport
