#include "manager/GameDataManager.h"

#include "manager/GameState.h"

#include "engine/base/Log.h"

#include <cstdio>

GameDataManager* GameDataManager::getInstance() {
    return GameState::get().getOrMake<GameDataManager>(
        GameSlot::GAME_DATA, [] { return std::unique_ptr<GameDataManager>(new GameDataManager()); });
}

void GameDataManager::destroyInstance() { GameState::get().reset(GameSlot::GAME_DATA); }

GameDataManager::~GameDataManager() = default;

void GameDataManager::loadLocalLanguage(engine::LanguageType deviceLanguage) {
    language_ = deviceLanguage == engine::LanguageType::CHINESE ? "cn" : "en";
}

void GameDataManager::loadLocalLanguage(const std::string& deviceLanguage) {
    // Chinese devices report "zh" with or without a region ("zh_CN", "zh-TW").
    const bool chinese = deviceLanguage.rfind("zh", 0) == 0 || deviceLanguage == "cn";
    language_ = chinese ? "cn" : "en";
}

void GameDataManager::parseConfigData() {
    char messageTable[64];
    std::snprintf(messageTable, sizeof messageTable, "%s_%s", "errorcode", language_.c_str());
    laungeData_ = std::make_unique<LaungeData>();
    laungeData_->loadFromFile(messageTable);

    chapterBaseData_ = std::make_unique<ChapterBaseData>();
    chapterBaseData_->loadFromFile("leveldata");

    skillBaseData_ = std::make_unique<SkillBaseData>();
    skillBaseData_->loadFromFile("skill");

    nameBaseData_ = std::make_unique<NameBaseData>();
    nameBaseData_->loadFromFile("name");
}

std::string GameDataManager::getMessage(const std::string& id, const std::string& fallback) const {
    if (!laungeData_) return fallback;
    const _LaungeProperty* record = laungeData_->getPropertyById(id);
    if (record == nullptr || record->str[0] == '\0') {
        // A screen naming a message its language's table lacks shows its English text: worth a
        // line, since a Chinese player then reads English there.
        engine::log("message table: no message \"%s\", showing \"%s\"", id.c_str(), fallback.c_str());
        return fallback;
    }
    return record->str;
}

std::string GameDataManager::message(const std::string& id, const std::string& fallback) {
    return getInstance()->getMessage(id, fallback);
}
