#pragma once
// Holder of the game's configuration tables: the stages, the skills, the name pieces and the
// messages. Start-up sets the language, installs the table reader's platform object and then
// loads everything once (parseConfigData); afterwards the tables are read-only. Main thread.

#include "data/ChapterBaseData.h"
#include "data/LaungeData.h"
#include "data/NameBaseData.h"
#include "data/SkillBaseData.h"

#include "engine/app/Application.h"

#include <memory>
#include <string>

class GameDataManager {
public:
    // The holder in the game state, made with empty fields on first use; never destroyed by
    // the game.
    static GameDataManager* getInstance();
    // Destroys the holder and its tables; the next getInstance makes a fresh one. For tests.
    static void destroyInstance();

    virtual ~GameDataManager();
    GameDataManager(const GameDataManager&) = delete;
    GameDataManager& operator=(const GameDataManager&) = delete;

    // Chooses the message language from the device language the engine reports: Chinese
    // gives "cn", English and every other language "en".
    void loadLocalLanguage(engine::LanguageType deviceLanguage);
    // The same from a language code ("en", "zh", "zh_CN", "fr", ...).
    void loadLocalLanguage(const std::string& deviceLanguage);

    // Makes and loads the four tables: "errorcode_<language>", "leveldata", "skill", "name".
    // A table that fails to load stays empty; the others are still loaded.
    void parseConfigData();

    // The first table the game cannot play without that is missing, cut short or inconsistent,
    // in words that name its file ("data/skill.bytes: ..."); empty when the stage and skill
    // tables are whole, every skill 1..8 has a price and every stage from level 1 on has 1 to 8
    // colours. The name and message tables are not needed to play and are not checked.
    std::string findTableProblem() const;

    // The tables; null until parseConfigData ran. They live as long as the holder.
    ChapterBaseData* getChapterBaseData() const { return chapterBaseData_.get(); }
    SkillBaseData* getSkillBaseData() const { return skillBaseData_.get(); }
    NameBaseData* getNameBaseData() const { return nameBaseData_.get(); }

    // The text of a message of the message table in the chosen language; `fallback` when the
    // table is not loaded or has no such message (the screens then show their English text;
    // a loaded table that lacks the message logs a line).
    std::string getMessage(const std::string& id, const std::string& fallback) const;
    // The same through the holder, for the screens.
    static std::string message(const std::string& id, const std::string& fallback);

    // The language code, "en" or "cn"; empty until loadLocalLanguage ran.
    const std::string& getLocalLanguageSimple() const { return language_; }

private:
    GameDataManager() = default;

    std::unique_ptr<ChapterBaseData> chapterBaseData_;
    std::unique_ptr<LaungeData> laungeData_;
    std::string language_;
    std::unique_ptr<SkillBaseData> skillBaseData_;
    std::unique_ptr<NameBaseData> nameBaseData_;
};
