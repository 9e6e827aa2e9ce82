// Checks the tables the game ships: they compile from their sheets into exactly the files in
// Resources/data, dump back to the same sheets, and hold content a game can run on.

#include "tablec/Csv.h"
#include "tablec/Sheet.h"

#include "manager/GameState.h"
#include "manager/GameDataManager.h"
#include "table/ExcelParser.h"
#include "table/PlatformFuncImpl.h"
#include "table/Util.h"

#include "engine/base/FileUtils.h"

#include <gtest/gtest.h>

#include <regex.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Each name gives both a sheet path and a data/<name>.bytes path, so a table left out of this list
// is not checked against its sheet.
const char* const kShippedTables[] = {"leveldata", "skill", "name", "errorcode_en", "errorcode_cn"};

// A file that can't be opened yields an empty string, which is why the caller asserts that the
// text is not empty. Binary mode keeps line ends as they are, so the later comparison is byte for
// byte.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string sheetPath(const std::string& table) {
    return std::string(GAME_TABLE_SHEETS_DIR) + "/" + table + ".csv";
}

// Loads the shipped tables through the game's own platform object, as start-up does.
class ShippedTables : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset has to come first: it uninstalls the platform object, so after install() it
        // would leave the tables without a file reader.
        GameState::get().reset();
        CT::PlatformFuncImpl::install();
        CT::ExcelParser::SetPath("data/");
    }
    // The reset also uninstalls the platform object.
    void TearDown() override { GameState::get().reset(); }
};

// Checks both directions: the sheet encodes to the shipped bytes, and the shipped bytes, parsed by
// the game's reader, write back to the sheet. A sheet edited without recompiling its table fails
// here.
TEST_F(ShippedTables, CompileFromTheirSheetsAndDumpBackUnchanged) {
    for (const char* name : kShippedTables) {
        const std::string csv = readFile(sheetPath(name));
        ASSERT_FALSE(csv.empty()) << name;
        std::vector<tablec::CsvRecord> records;
        tablec::Diagnostic csvError;
        ASSERT_TRUE(tablec::parseCsv(csv, records, csvError)) << name << ": " << csvError.reason;
        tablec::Sheet sheet;
        std::vector<tablec::Diagnostic> errors;
        // The message is built only on failure, so errors.front() relies on a failed readSheet
        // having reported at least one error.
        ASSERT_TRUE(tablec::readSheet(records, sheet, errors))
            << name << ": " << errors.front().reason;
        const std::vector<unsigned char> compiled = tablec::encodeSheet(sheet);

        const std::vector<uint8_t> shipped = engine::FileUtils::getInstance().getDataFromFile(
            "data/" + std::string(name) + ".bytes");
        ASSERT_FALSE(shipped.empty()) << name << " is missing from Resources/data";
        EXPECT_EQ(std::vector<uint8_t>(compiled.begin(), compiled.end()), shipped) << name;

        const auto table = CT::ExcelParser::Parse(name, shipped.data(), shipped.size());
        ASSERT_NE(table, nullptr) << name;
        // One record of the sheet is not a data row: 9 records must give 8 rows.
        EXPECT_EQ(table->RowCount(), static_cast<int>(records.size()) - 1) << name;
        // The sheet must be written exactly as writeSheetCsv writes it; other quoting or line ends
        // fail even when the values are the same.
        EXPECT_EQ(tablec::writeSheetCsv(tablec::sheetFromTable(*table)), csv) << name;
    }
}

TEST_F(ShippedTables, EveryReachableLevelHasAPlayableStage) {
    GameDataManager* data = GameDataManager::getInstance();
    data->loadLocalLanguage("en");
    data->parseConfigData();
    const ChapterBaseData* stages = data->getChapterBaseData();
    ASSERT_GT(stages->getCount(), 0);
    // Eight bases, 0 to 7000, with 138 levels looked up in each: 0 to 137, then 1000 to 1137, and
    // so on.
    for (uint32_t base = 0; base <= 7000; base += 1000) {
        // Every base starts at a stage of its own.
        ASSERT_NE(stages->getChapterPropertyByScore(base + 1), nullptr) << base;
        // Comparing the level shows that the lookup found this base's own first stage and not a
        // stage of another level.
        EXPECT_EQ(stages->getChapterPropertyByScore(base + 1)->level, base + 1) << base;
        for (uint32_t level = base; level <= base + 137; ++level) {
            const _ChapterProperty* stage = stages->getChapterPropertyByScore(level);
            ASSERT_NE(stage, nullptr) << level;
            EXPECT_GE(stage->colorCount, 1) << level;
            EXPECT_LE(stage->colorCount, 8) << level;
            EXPECT_GT(stage->fallSpeed, 0) << level;
            ASSERT_EQ(stage->brickInfos.size(), 9u) << level;
            // The sum has to stay under 10000: nine weights of 1111 give 9999 and pass, nine of
            // 1112 give 10008 and fail. Negative weights are refused one by one, as they could
            // hide an excess in the sum.
            int total = 0;
            for (const _BrickInfo& info : stage->brickInfos) {
                EXPECT_GE(info.value, 0) << level;
                total += info.value;
            }
            // Below 10000 some generated bricks stay ordinary.
            EXPECT_LT(total, 10000) << level;
        }
    }
}

// Compares neighbours in table order, so the rows of a base must also be stored by rising level.
// Colours and hindrance may stay level from one stage to the next, while fall speed and the sum of
// all weights must grow.
TEST_F(ShippedTables, DifficultyRisesWithinAndAcrossBases) {
    ChapterBaseData stages;
    ASSERT_TRUE(stages.loadFromFile("leveldata"));
    // The weights that hinder the player: life cells (index 6) and white cells (index 8).
    const auto hindrance = [](const _ChapterProperty* s) {
        return s->brickInfos[6].value + s->brickInfos[8].value;
    };
    const auto specials = [](const _ChapterProperty* s) {
        int total = 0;
        for (const _BrickInfo& info : s->brickInfos)
            total += info.value;
        return total;
    };
    // Null during the first base, which has no earlier base to be compared with.
    const _ChapterProperty* previousBaseStart = nullptr;
    for (uint32_t base = 0; base <= 7000; base += 1000) {
        const _ChapterProperty* previous = nullptr;
        for (int i = 0; i < stages.getCount(); ++i) {
            const _ChapterProperty* stage = stages.getProperty(i);
            // Keeps levels base + 1 to base + 136: 1 to 136 for the first base, 1001 to 1136 for
            // the second.
            if (stage->level <= base || stage->level > base + 136) continue;
            if (previous != nullptr) {
                EXPECT_GT(stage->level, previous->level);
                EXPECT_GE(stage->colorCount, previous->colorCount) << stage->level;
                EXPECT_GT(stage->fallSpeed, previous->fallSpeed) << stage->level;
                EXPECT_GE(hindrance(stage), hindrance(previous)) << stage->level;
                EXPECT_GT(specials(stage), specials(previous)) << stage->level;
            }
            previous = stage;
        }
        // After the loop, previous is the last stage of the base, or null if the base has none.
        ASSERT_NE(previous, nullptr) << base;
        const _ChapterProperty* start = stages.getChapterPropertyByScore(base + 1);
        // A base with a single stage fails here, because its last stage is also its start.
        EXPECT_GT(previous->colorCount + previous->fallSpeed, start->colorCount + start->fallSpeed)
            << base;
        // Starts are compared with starts: level 1001 must be harder than level 1, but may be
        // easier than level 136.
        if (previousBaseStart != nullptr) {
            EXPECT_GE(start->colorCount, previousBaseStart->colorCount) << base;
            EXPECT_GT(start->fallSpeed, previousBaseStart->fallSpeed) << base;
            EXPECT_GT(hindrance(start), hindrance(previousBaseStart)) << base;
        }
        previousBaseStart = start;
    }
}

// A count of 8 together with a hit for each id from 1 to 8 means that no id is missing or
// repeated.
TEST_F(ShippedTables, EightSkillsAffordableAndPricedByPower) {
    SkillBaseData skills;
    ASSERT_TRUE(skills.loadFromFile("skill"));
    EXPECT_EQ(skills.getCount(), 8);
    // Starting at 0 makes the first price positive; each later id must then cost more than the one
    // before.
    int previousCoin = 0;
    for (int id = 1; id <= 8; ++id) {
        const _SkillProperty* skill = skills.getSkillPropertyById(static_cast<uint8_t>(id));
        ASSERT_NE(skill, nullptr) << id;
        const std::size_t nameLength = std::strlen(skill->name);
        EXPECT_GT(nameLength, 0u) << id;
        EXPECT_LE(nameLength, 23u) << id;
        // The length above is that of the record's copy, so a shortened name could still pass it.
        // Comparing with the table's full string catches the cut.
        EXPECT_EQ(std::string(skill->name),
                  CT::ExcelParser::Get("skill")->FindByKeyInt(id)->QueryString("name"))
            << "name of skill " << id << " was cut";
        // The in-game bar holds 100 energy and fires once it shows more than the cost.
        EXPECT_GT(skill->energy, 0) << id;
        // A full bar of 100 never shows more than 100, so 99 is the highest cost that can fire.
        EXPECT_LT(skill->energy, 100) << id;
        EXPECT_GT(skill->coin, previousCoin) << id;
        previousCoin = skill->coin;
    }
}

// Outer white space is refused, not trimmed, so a name passes only if trimming would leave it
// unchanged. The empty test comes first because front() and back() need a character.
bool isValidGuestName(const std::string& name) {
    // The name-entry rules: surrounding white space is trimmed first, then 4 to 15 bytes of
    // letters, digits and spaces.
    if (name.empty() || std::isspace(static_cast<unsigned char>(name.front())) ||
        std::isspace(static_cast<unsigned char>(name.back())))
        return false;
    if (name.size() < 4 || name.size() > 15) return false;
    regex_t pattern;
    // A failed regcomp returns at once; after a successful one, regfree must run before the result
    // is returned.
    if (regcomp(&pattern, "^([0-9A-Za-z ]+)+$", REG_EXTENDED | REG_NOSUB) != 0) return false;
    const bool match = regexec(&pattern, name.c_str(), 0, nullptr, 0) == 0;
    regfree(&pattern);
    return match;
}

// The two parts are joined with nothing between them, so each pair must fit 15 bytes together, and
// any space has to come from the parts.
TEST_F(ShippedTables, EveryNameCombinationIsAValidGuestName) {
    NameBaseData names;
    ASSERT_TRUE(names.loadFromFile("name"));
    // With an empty list the loops below would check nothing and still pass.
    ASSERT_FALSE(names.getFirstNames().empty());
    ASSERT_FALSE(names.getSecondNames().empty());
    for (const std::string& first : names.getFirstNames())
        for (const std::string& second : names.getSecondNames())
            EXPECT_TRUE(isValidGuestName(first + second)) << "'" << first + second << "'";
    // Shows that the checker can refuse: an underscore, then 3 bytes, then 16 bytes.
    EXPECT_FALSE(isValidGuestName("Bad_Name"));
    EXPECT_FALSE(isValidGuestName("abc"));
    EXPECT_FALSE(isValidGuestName("Sixteen chars ok"));
    EXPECT_TRUE(isValidGuestName(names.getRandomName()));
}

TEST_F(ShippedTables, MessagesMatchAcrossLanguagesAndFitTheirFields) {
    LaungeData english, chinese;
    ASSERT_TRUE(english.loadFromFile("errorcode_en"));
    ASSERT_TRUE(chinese.loadFromFile("errorcode_cn"));
    // Stops the test on a mismatch, since the loop uses the English count to index both tables.
    ASSERT_EQ(english.getCount(), chinese.getCount());
    // Index t pairs sources with tables below, so both arrays must keep the same language order.
    const CT::ExcelParser* sources[] = {CT::ExcelParser::Get("errorcode_en"),
                                        CT::ExcelParser::Get("errorcode_cn")};
    const LaungeData* tables[] = {&english, &chinese};
    for (int i = 0; i < english.getCount(); ++i) {
        const _LaungeProperty* en = english.getProperty(i);
        const _LaungeProperty* cn = chinese.getProperty(i);
        EXPECT_STREQ(en->ERROR_ID, cn->ERROR_ID);
        EXPECT_EQ(en->Code, cn->Code) << en->ERROR_ID;
        // Compares addresses, not contents: two rows sharing an identifier would get the same
        // record back, and one of them would fail.
        EXPECT_EQ(english.getPropertyById(en->ERROR_ID), en)
            << "identifier repeated: " << en->ERROR_ID;
        for (int t = 0; t < 2; ++t) {
            const CT::ExcelRow* row = sources[t]->GetRow(i);
            const _LaungeProperty* record = tables[t]->getProperty(i);
            // The records hold copies of the table's strings, so a difference from the row means
            // the copy was shortened.
            EXPECT_EQ(std::string(record->ERROR_ID), row->QueryString("ERROR_ID"))
                << "identifier cut";
            EXPECT_EQ(std::string(record->str), row->QueryString("str"))
                << "text cut: " << record->ERROR_ID;
            EXPECT_FALSE(row->QueryString("str").empty()) << record->ERROR_ID;
        }
        // Codes are the second key: each is found again.
        EXPECT_EQ(sources[0]->FindByKeyInt(en->Code), sources[0]->GetRow(i))
            << "code repeated: " << en->Code;
    }
}

} // namespace
