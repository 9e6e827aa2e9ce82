/*
 * Tests the typed records that the game builds from its tables: stages, skills, messages, name
 * pieces, and the manager that loads them together. A test writes a table with TableBytes, then
 * either registers it with FakeTablePlatform and loads it by name, or parses it directly and
 * passes the parser to loadFromTable. The platform object has to exist before a load by name,
 * because it answers the file reads and gathers the messages and read counts checked afterwards.
 * GameDataManager is one shared instance, so its tests destroy it around their work to keep loaded
 * tables and the language from leaking into the next test.
 */
#include "FakeTablePlatform.h"
#include "TableBytes.h"

#include "manager/GameDataManager.h"
#include "table/ExcelParser.h"

#include "engine/base/Log.h"
#include "support/AssertionLines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using CT::ExcelParser;
using tabletest::FakeTablePlatform;
using tabletest::TableBytes;

// A column's code has to match the writer used for its cells: i32 for kInt, str for kStr, i16 for
// kInt16 and u8 for kUint8. Cells carry no type of their own, so a mismatch would shift each value
// after it.
constexpr uint8_t kInt = ExcelParser::TYPE_INT32;
constexpr uint8_t kStr = ExcelParser::TYPE_STRING;
constexpr uint8_t kInt16 = ExcelParser::TYPE_INT16;
constexpr uint8_t kUint8 = ExcelParser::TYPE_UINT8;

// One row of the stage table in plain integers. The weights follow the order of
// CHAPTER_BRICK_TYPES, and stageTable narrows them to 16 bits when writing, while the other three
// fields go out as 32 bits.
struct Stage {
    int level;
    int weights[9];
    int colorCount;
    int fallSpeed;
};

// A "leveldata" table with the given stages; `skipColumn` leaves one weight column out.
TableBytes stageTable(const std::vector<Stage>& stages, const char* skipColumn = nullptr) {
    // Each name keeps its original index, so leaving a column out doesn't move the weights after
    // it. Without "ice" (index 5), the sixth pair holds index 6 and still writes weights[6].
    std::vector<std::pair<std::string, int>> weightColumns;
    for (int j = 0; j < 9; ++j)
        if (skipColumn == nullptr ||
            std::strcmp(ChapterBaseData::CHAPTER_BRICK_TYPES[j], skipColumn) != 0)
            weightColumns.emplace_back(ChapterBaseData::CHAPTER_BRICK_TYPES[j], j);
    TableBytes t;
    // The count is the weight columns plus level, colorcount and fallspeed: 12 in full, 11 with
    // one left out. It has to equal the number of descriptors that follow, since the reader takes
    // that many before it starts on the rows. Key column 0 is the level.
    t.header(1, static_cast<int16_t>(stages.size()), static_cast<int16_t>(weightColumns.size() + 3),
             0);
    t.column("level", kInt);
    for (const auto& column : weightColumns)
        t.column(column.first, kInt16);
    t.column("colorcount", kInt).column("fallspeed", kInt);
    // Cells go out in descriptor order: 4 bytes for the level, 2 for each weight, then 4 and 4.
    // With nine weights a row takes 4 + 18 + 8 = 30 bytes.
    for (const Stage& stage : stages) {
        t.i32(stage.level);
        for (const auto& column : weightColumns)
            t.i16(static_cast<int16_t>(stage.weights[column.second]));
        t.i32(stage.colorCount).i32(stage.fallSpeed);
    }
    return t;
}

// Goes straight to the parser, without the table cache or a file read. The caller owns the result,
// and a null means the bytes were refused.
std::unique_ptr<ExcelParser> parse(const TableBytes& bytes, const std::string& name) {
    return ExcelParser::Parse(name, bytes.data(), bytes.size());
}

// The rows are out of order on purpose (1, 20, 50, then 20 again), so the lookup can't rely on the
// file being sorted. It has to return the greatest level that is not above the one asked for.
TEST(StageTable, FindsTheStageAtOrBelowTheLevel) {
    FakeTablePlatform platform;
    platform.addTable(
        "leveldata",
        stageTable(
            {{1, {100, 0, 100}, 3, 10}, {20, {0}, 4, 20}, {50, {0}, 5, 30}, {20, {0}, 6, 99}})
            .bytes());
    ChapterBaseData stages;
    ASSERT_TRUE(stages.loadFromFile("leveldata"));
    EXPECT_EQ(stages.getCount(), 4);
    struct Case {
        uint32_t level;
        int expectedLevel; // -1: none
        int colorCount;
    };
    // Each boundary is tried on both sides: 19 still gives stage 1 and 20 gives stage 20, 49 stays
    // at 20 and 50 moves on. Level 0 lies below the first stage and finds nothing. The largest
    // unsigned value would be -1 in a signed comparison and would find nothing either, so it has
    // to give stage 50.
    const Case cases[] = {
        {0, -1, 0},
        {1, 1, 3},
        {19, 1, 3},
        {20, 20, 4},
        {49, 20, 4},
        {50, 50, 5},
        {1000, 50, 5},
        {0xFFFFFFFFu, 50, 5},
    };
    for (const Case& c : cases) {
        const _ChapterProperty* stage = stages.getChapterPropertyByScore(c.level);
        if (c.expectedLevel < 0) {
            // A null stage has no fields to compare, so the case ends here.
            EXPECT_EQ(stage, nullptr) << c.level;
            continue;
        }
        ASSERT_NE(stage, nullptr) << c.level;
        EXPECT_EQ(stage->level, static_cast<uint32_t>(c.expectedLevel)) << c.level;
        // The repeated level 20 finds the first of its rows.
        EXPECT_EQ(stage->colorCount, c.colorCount) << c.level;
    }
    // The row gave only its first three weights, 100, 0 and 100, and the language fills the other
    // six with zero. The record still has to hold nine entries, with each type equal to its
    // position.
    const _ChapterProperty* first = stages.getChapterPropertyByScore(1);
    ASSERT_EQ(first->brickInfos.size(), 9u);
    for (int j = 0; j < 9; ++j)
        EXPECT_EQ(first->brickInfos[static_cast<std::size_t>(j)].type, j);
    EXPECT_EQ(first->brickInfos[0].value, 100);
    EXPECT_EQ(first->brickInfos[2].value, 100);
    EXPECT_EQ(first->fallSpeed, 10);
    EXPECT_EQ(stages.getProperty(3)->fallSpeed, 99); // the repeated row stays in the list
}

// The stored -1 becomes 0xFFFFFFFF. Level 4 therefore finds nothing, as both 5 and 4294967295 are
// above it, and 100 finds stage 5. Only the largest level reaches the second row. Signed
// comparison would return that row for level 4.
TEST(StageTable, NegativeLevelsCompareUnsigned) {
    ChapterBaseData stages;
    // The parser is a temporary that dies at the end of this statement. The lookups below work
    // only because the records no longer need it after the load.
    ASSERT_TRUE(stages.loadFromTable(
        parse(stageTable({{5, {0}, 3, 10}, {-1, {0}, 8, 90}}), "leveldata").get()));
    EXPECT_EQ(stages.getChapterPropertyByScore(4), nullptr);
    EXPECT_EQ(stages.getChapterPropertyByScore(100)->level, 5u);
    EXPECT_EQ(stages.getChapterPropertyByScore(0xFFFFFFFFu)->colorCount, 8);
}

// The table holds 32-bit cells but the record's fields are narrower. 300 is 256 + 44, so
// colorCount keeps 44, and 65536 + 25 loses its bit 16, so fallSpeed keeps 25.
TEST(StageTable, FieldsKeepTheirLowBits) {
    FakeTablePlatform platform;
    ChapterBaseData stages;
    ASSERT_TRUE(
        stages.loadFromTable(parse(stageTable({{1, {0}, 300, 65536 + 25}}), "leveldata").get()));
    const _ChapterProperty* stage = stages.getChapterPropertyByScore(1);
    EXPECT_EQ(stage->colorCount, 44);
    EXPECT_EQ(stage->fallSpeed, 25);
}

// A column is found by its name and not by its position. With "ice" left out, entry 5 reads 0
// while entry 6 still gets its own 7 and not the 8 of the next column. The platform object is here
// for the messages, as no file is read.
TEST(StageTable, AMissingWeightColumnReadsAsZero) {
    FakeTablePlatform platform;
    const int weights[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    Stage a{1, {}, 3, 10}, b{30, {}, 4, 20};
    std::memcpy(a.weights, weights, sizeof weights);
    std::memcpy(b.weights, weights, sizeof weights);
    ChapterBaseData stages;
    ASSERT_TRUE(stages.loadFromTable(parse(stageTable({a, b}, "ice"), "leveldata").get()));
    for (const uint32_t level : {1u, 30u}) {
        const _ChapterProperty* stage = stages.getChapterPropertyByScore(level);
        EXPECT_EQ(stage->brickInfos[5].type, 5);
        EXPECT_EQ(stage->brickInfos[5].value, 0);
        EXPECT_EQ(stage->brickInfos[6].value, 7);
    }
    // One message per row from the reader.
    EXPECT_THAT(platform.messages,
                ::testing::ElementsAre("QueryInt [leveldata] [1] [ice]: not exist!",
                                       "QueryInt [leveldata] [30] [ice]: not exist!"));
}

// A missing file and a valid table without rows both count as a failed load. The object stays
// usable after either: the count is 0 and both kinds of lookup return null.
TEST(StageTable, MissingOrEmptyTablesLoadNothing) {
    FakeTablePlatform platform;
    platform.addTable("empty", stageTable({}).bytes());
    ChapterBaseData stages;
    EXPECT_FALSE(stages.loadFromFile("missing"));
    EXPECT_FALSE(stages.loadFromFile("empty"));
    EXPECT_EQ(stages.getCount(), 0);
    EXPECT_EQ(stages.getChapterPropertyByScore(1), nullptr);
    EXPECT_EQ(stages.getProperty(0), nullptr);
}

// Each row gives ID, name, energy and coin in the order of the four descriptors. The ID goes out
// as 32 bits, so a test can write one that doesn't fit the record's narrower field.
TableBytes skillTable(const std::vector<std::tuple<int, std::string, int, int>>& rows) {
    TableBytes t;
    t.header(1, static_cast<int16_t>(rows.size()), 4, 0)
        .column("ID", kInt)
        .column("name", kStr)
        .column("energy", kInt)
        .column("coin", kInt);
    for (const auto& [id, name, energy, coin] : rows)
        t.i32(id).str(name).i32(energy).i32(coin);
    return t;
}

// The record's ID holds 8 bits, so 257 = 256 + 1 becomes 1 and collides with the first row; the
// lookup returns the earlier one. The name field has room for 23 bytes and the closing zero, which
// the 23-byte name fills exactly.
TEST(SkillTable, RecordsByIdWithTheNameCutToItsField) {
    FakeTablePlatform platform;
    const std::string longName = "A name far longer than twenty-four bytes";
    const std::string exact23 = "Exactly twenty-three b.";
    // Six 3-byte characters after "Skill " make 24 bytes, one more than fits. Stopping at byte 23
    // would leave two bytes of the last character, so the name ends after five of them: 6 + 15 =
    // 21 bytes.
    const std::string utf8Cut =
        "Skill \xE6\x8A\x80\xE8\x83\xBD\xE6\x8A\x80\xE8\x83\xBD\xE6\x8A\x80\xE8\x83\xBD"; // 6 + 18
                                                                                          // bytes
    platform.addTable("skill", skillTable({{1, "Row", 20, 200},
                                           {257, "Wraps", 5, 5},
                                           {3, longName, 30, 600},
                                           {4, exact23, 35, 900},
                                           {5, utf8Cut, 40, 1000}})
                                   .bytes());
    SkillBaseData skills;
    ASSERT_TRUE(skills.loadFromFile("skill"));
    const _SkillProperty* row = skills.getSkillPropertyById(1);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->name, "Row"); // ID 257 is stored as 1 and is found after the first row
    EXPECT_EQ(row->energy, 20);
    EXPECT_EQ(row->coin, 200);
    EXPECT_EQ(skills.getProperty(1)->ID, 1);
    // The colliding row is not dropped: it stays reachable by its index, though its ID now leads
    // to row 0.
    EXPECT_STREQ(skills.getProperty(1)->name, "Wraps");
    EXPECT_EQ(skills.getSkillPropertyById(2), nullptr);
    EXPECT_EQ(skills.getSkillPropertyById(9), nullptr);

    EXPECT_EQ(std::string(skills.getSkillPropertyById(3)->name), longName.substr(0, 23));
    // The zero sits in the last byte of the field, so a name that was cut still ends inside it.
    EXPECT_EQ(skills.getSkillPropertyById(3)->name[23], '\0');
    EXPECT_EQ(std::string(skills.getSkillPropertyById(4)->name), exact23);
    // A cut never splits a character: the last whole character before byte 23 ends the name.
    EXPECT_EQ(std::string(skills.getSkillPropertyById(5)->name), utf8Cut.substr(0, 21));
}

// Messages are found by a text key. "NET" stands in rows 0 and 2: the lookup gives the first, with
// code 1001, and the second can be reached by index only. The 200-byte text is cut to 127
// characters, which leaves room for the closing zero.
TEST(MessageTable, RecordsByIdentifier) {
    FakeTablePlatform platform;
    TableBytes t;
    t.header(1, 3, 3, 0).column("ERROR_ID", kStr).column("Code", kInt16).column("str", kStr);
    t.str("NET").i16(1001).str("Check the network").str("LONG").i16(7).str(std::string(200, 'x'));
    t.str("NET").i16(2).str("second");
    platform.addTable("errorcode_en", t.bytes());
    LaungeData messages;
    ASSERT_TRUE(messages.loadFromFile("errorcode_en"));
    EXPECT_EQ(messages.getCount(), 3);
    const _LaungeProperty* net = messages.getPropertyById("NET");
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->Code, 1001);
    EXPECT_STREQ(net->str, "Check the network");
    EXPECT_EQ(std::strlen(messages.getPropertyById("LONG")->str), 127u);
    EXPECT_EQ(messages.getProperty(2)->Code, 2);
    EXPECT_EQ(messages.getPropertyById("NONE"), nullptr);
    // Both objects are made before the calls below, because the log text those calls cause is read
    // back through the capture. With three rows, index 3 is the first one past the end.
    testsupport::ExpectAssertionLines expectedAssertion;
    engine::ScopedLogCapture capture;
    EXPECT_EQ(messages.getProperty(3), nullptr);
    EXPECT_EQ(messages.getProperty(-1), nullptr);
    EXPECT_TRUE(capture.contains("message index outside the message table"));
}

// The seat sorts the pieces: 1 puts a name in the first list and 2 in the second. The test below
// shows that a row with seat 3 goes to neither.
TableBytes nameTable(const std::vector<std::pair<std::string, int>>& rows) {
    TableBytes t;
    t.header(1, static_cast<int16_t>(rows.size()), 2, 0)
        .column("name", kStr)
        .column("seat", kUint8);
    for (const auto& [name, seat] : rows)
        t.str(name).u8(static_cast<uint8_t>(seat));
    return t;
}

// With one piece in each list, a random name can only be "Sunny". The repeated draws would show
// "Cat" if the row with seat 3 had slipped into a list.
TEST(NameTable, FirstPieceThenSecondPiece) {
    FakeTablePlatform platform;
    platform.addTable("name", nameTable({{"Sun", 1}, {"ny", 2}, {"Cat", 3}}).bytes());
    NameBaseData names;
    ASSERT_TRUE(names.loadFromFile("name"));
    EXPECT_THAT(names.getFirstNames(), ::testing::ElementsAre("Sun"));
    EXPECT_THAT(names.getSecondNames(), ::testing::ElementsAre("ny"));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(names.getRandomName(), "Sunny");
}

// A name is the two pieces joined, and an empty list adds nothing: no lists give "", and a first
// list alone gives "Solo". Failed loads come after the good one to show that they don't clear it.
TEST(NameTable, EmptyListsAndFailedLoads) {
    FakeTablePlatform platform;
    platform.addTable("firstonly", nameTable({{"Solo", 1}}).bytes());
    platform.addTable("norows", nameTable({}).bytes());
    NameBaseData names;
    EXPECT_EQ(names.getRandomName(), "");
    ASSERT_TRUE(names.loadFromFile("firstonly"));
    EXPECT_EQ(names.getRandomName(), "Solo");
    // A table without rows leaves the lists as they were.
    EXPECT_FALSE(names.loadFromFile("norows"));
    EXPECT_FALSE(names.loadFromFile("missing"));
    EXPECT_EQ(names.getRandomName(), "Solo");
}

// Language codes that start with "zh" choose the Chinese messages, with either separator after it;
// French and the empty code fall back to English. The code names the message file, so
// loadLocalLanguage has to run before parseConfigData: "zh_CN" leads to data/errorcode_cn.bytes.
TEST(GameData, LanguageChoosesTheMessageTable) {
    struct Case {
        const char* device;
        const char* code;
    };
    const Case cases[] = {{"en", "en"}, {"zh", "cn"}, {"zh_CN", "cn"}, {"zh-TW", "cn"}, {"fr", "en"}, {"", "en"}};
    for (const Case& c : cases) {
        FakeTablePlatform platform;
        // A new platform counts reads from zero, and a new manager starts with no language and no
        // tables. Without both, the exact read counts and the null check below would carry over
        // from the case before.
        GameDataManager::destroyInstance();
        GameDataManager* data = GameDataManager::getInstance();
        EXPECT_EQ(data->getLocalLanguageSimple(), "");
        EXPECT_EQ(data->getChapterBaseData(), nullptr);
        data->loadLocalLanguage(c.device);
        EXPECT_EQ(data->getLocalLanguageSimple(), c.code) << c.device;
        data->parseConfigData();
        EXPECT_EQ(platform.reads["data/errorcode_" + std::string(c.code) + ".bytes"], 1)
            << c.device;
        // Every table is asked for, even though none exists here; each stays empty.
        EXPECT_EQ(platform.reads["data/leveldata.bytes"], 1);
        EXPECT_EQ(platform.reads["data/skill.bytes"], 1);
        EXPECT_EQ(platform.reads["data/name.bytes"], 1);
        // The table objects exist once parseConfigData has run, even when their files don't. The
        // getter returned null before the call; now it gives an object whose lookups find nothing.
        ASSERT_NE(data->getSkillBaseData(), nullptr);
        EXPECT_EQ(data->getSkillBaseData()->getSkillPropertyById(1), nullptr);
        EXPECT_EQ(data->getChapterBaseData()->getChapterPropertyByScore(1), nullptr);
        EXPECT_EQ(data->getNameBaseData()->getRandomName(), "");
    }
    GameDataManager::destroyInstance();
}

// The manager is kept from case to case, so each call has to replace the language set before it:
// French comes after Chinese and must go back to "en". No table is loaded, so no platform is
// needed.
TEST(GameData, EngineLanguageChoosesTheMessageLanguage) {
    struct Case {
        engine::LanguageType device;
        const char* code;
    };
    const Case cases[] = {{engine::LanguageType::ENGLISH, "en"},
                          {engine::LanguageType::CHINESE, "cn"},
                          {engine::LanguageType::FRENCH, "en"},
                          {engine::LanguageType::JAPANESE, "en"}};
    for (const Case& c : cases) {
        GameDataManager::getInstance()->loadLocalLanguage(c.device);
        EXPECT_EQ(GameDataManager::getInstance()->getLocalLanguageSimple(), c.code);
    }
    GameDataManager::destroyInstance();
}

// One refused table must not stop the others. The first four bytes of "broken" don't form version
// 1, so the skills stay empty, while the stages and names load. Level 7 finds the stage of level
// 1, the nearest below it.
TEST(GameData, LoadsEveryTableEvenWhenOneFails) {
    FakeTablePlatform platform;
    platform.addTable("leveldata", stageTable({{1, {0}, 3, 10}}).bytes());
    platform.addTable("skill", "broken");
    platform.addTable("name", nameTable({{"Sun", 1}, {"ny", 2}}).bytes());
    // An earlier test may have left an instance behind, so it is dropped before the first use
    // here.
    GameDataManager::destroyInstance();
    GameDataManager* data = GameDataManager::getInstance();
    EXPECT_EQ(GameDataManager::getInstance(), data);
    data->loadLocalLanguage("en");
    data->parseConfigData();
    EXPECT_EQ(data->getChapterBaseData()->getChapterPropertyByScore(7)->colorCount, 3);
    EXPECT_EQ(data->getSkillBaseData()->getCount(), 0);
    EXPECT_EQ(data->getNameBaseData()->getRandomName(), "Sunny");
    GameDataManager::destroyInstance();
}

} // namespace
