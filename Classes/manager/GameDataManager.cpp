/*
 * Chooses the message language, loads the four configuration tables and reports whether the stage
 * and skill tables are fit to play with. The language must be chosen before parseConfigData, since
 * it becomes part of the message table's name, and findTableProblem passes only after that load.
 * Message look-ups work at any time, because they fall back to the caller's text.
 */
#include "manager/GameDataManager.h"

#include "manager/GameState.h"
#include "table/ExcelParser.h"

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

// rfind with position 0 can match only at the start, so this is a prefix test: "zh_TW" gives "cn",
// while "en_zh" gives "en". Accepting "cn" lets the code kept in language_ be passed back in
// unchanged.
void GameDataManager::loadLocalLanguage(const std::string& deviceLanguage) {
    // Chinese devices report "zh" with or without a region ("zh_CN", "zh-TW").
    const bool chinese = deviceLanguage.rfind("zh", 0) == 0 || deviceLanguage == "cn";
    language_ = chinese ? "cn" : "en";
}

void GameDataManager::parseConfigData() {
    char messageTable[64];
    // With language_ "cn" this gives "errorcode_cn"; snprintf never writes past the 64 bytes.
    std::snprintf(messageTable, sizeof messageTable, "%s_%s", "errorcode", language_.c_str());
    // Each assignment deletes the table held before, so a second call leaves pointers taken
    // earlier from the getters dangling.
    laungeData_ = std::make_unique<LaungeData>();
    laungeData_->loadFromFile(messageTable);

    chapterBaseData_ = std::make_unique<ChapterBaseData>();
    chapterBaseData_->loadFromFile("leveldata");

    skillBaseData_ = std::make_unique<SkillBaseData>();
    skillBaseData_->loadFromFile("skill");

    nameBaseData_ = std::make_unique<NameBaseData>();
    nameBaseData_->loadFromFile("name");
}

namespace {

// Why the table file of `name` cannot be played with, or empty.
std::string tableFileProblem(const std::string& name) {
    const std::string file = CT::ExcelParser::BIN_EXCEL_FOLDER + name + CT::ExcelParser::BIN_EXCEL_EXT;
    const CT::ExcelParser* table = CT::ExcelParser::Get(name);
    // The null test must come first, as the next two use the pointer. A cut file is reported as
    // cut even when it also holds no rows.
    if (table == nullptr) return file + " is missing or is not a table file";
    if (table->IsCut()) return file + " is cut short";
    if (table->RowCount() == 0) return file + " holds no rows";
    return {};
}

} // namespace

std::string GameDataManager::findTableProblem() const {
    for (const char* name : {"leveldata", "skill"})
        if (std::string problem = tableFileProblem(name); !problem.empty()) return problem;
    const std::string stages = CT::ExcelParser::BIN_EXCEL_FOLDER + "leveldata" + CT::ExcelParser::BIN_EXCEL_EXT;
    const std::string skills = CT::ExcelParser::BIN_EXCEL_FOLDER + "skill" + CT::ExcelParser::BIN_EXCEL_EXT;
    // The null test covers a call before parseConfigData and also protects the loop below, which
    // uses the pointer unchecked.
    if (chapterBaseData_ == nullptr || chapterBaseData_->getChapterPropertyByScore(1) == nullptr)
        return stages + " has no stage for level 1";
    for (int i = 0; i < chapterBaseData_->getCount(); ++i) {
        const _ChapterProperty* stage = chapterBaseData_->getProperty(i);
        // The upper bound matches the eight entries of effectfiles::COLOR_PARTICLES, which is
        // indexed by colour number.
        if (stage->colorCount < 1 || stage->colorCount > 8)
            return stages + " gives level " + std::to_string(stage->level) + " no playable colours";
    }
    // Ids are compared with <= because SKILL_COUNT is itself the last id checked.
    for (int id = SkillBaseData::FIRST_SKILL; id <= SkillBaseData::SKILL_COUNT; ++id) {
        const _SkillProperty* skill =
            skillBaseData_ != nullptr ? skillBaseData_->getSkillPropertyById(static_cast<uint8_t>(id)) : nullptr;
        if (skill == nullptr) return skills + " has no skill " + std::to_string(id);
        // A price of 0 is accepted; only a negative one counts as missing.
        if (skill->coin < 0) return skills + " gives skill " + std::to_string(id) + " no price";
    }
    return {};
}

std::string GameDataManager::getMessage(const std::string& id, const std::string& fallback) const {
    if (!laungeData_) return fallback;
    const _LaungeProperty* record = laungeData_->getPropertyById(id);
    // An empty text is treated like an absent record, so a blank table entry never reaches the
    // screen as a blank label.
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
