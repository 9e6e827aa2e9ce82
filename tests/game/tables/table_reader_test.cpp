/*
 * Tests the table reader from its lowest layer to its cache: stream decoding, cell values, parsing
 * of headers and rows, key lookup with chained repeats, column queries, and loading by name.
 * Parsing tests feed bytes from TableBytes straight to ExcelParser::Parse, while cache tests go
 * through ExcelParser::Get and a FakeTablePlatform that counts reads and keeps messages. A damaged
 * header refuses the whole table, but a damaged row only ends the data, and the rows before it
 * stay usable. Several tests share a platform between their cases, so messages are cleared where a
 * case counts its own.
 */
#include "FakeTablePlatform.h"
#include "TableBytes.h"

#include "table/ExcelParser.h"
#include "table/MemStream.h"
#include "table/StreamOp.h"
#include "table/Util.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using CT::ExcelParser;
using tabletest::FakeTablePlatform;
using tabletest::TableBytes;
using ::testing::ElementsAre;

// The code fixes how many bytes a cell takes: 4 for kInt and kFloat, 2 for kInt16, 1 for kBool and
// kUint8, and 4 plus the text for kStr.
constexpr uint8_t kInt = ExcelParser::TYPE_INT32;
constexpr uint8_t kStr = ExcelParser::TYPE_STRING;
constexpr uint8_t kBool = ExcelParser::TYPE_BOOL;
constexpr uint8_t kFloat = ExcelParser::TYPE_FLOAT;
constexpr uint8_t kInt16 = ExcelParser::TYPE_INT16;
constexpr uint8_t kUint8 = ExcelParser::TYPE_UINT8;

// The table "skill" of two columns, integer key ID and a string name, with the given rows.
TableBytes skillTable(int16_t rowCountHint) {
    // Returns the header and descriptors without rows; the caller adds them with i32 and str. The
    // row count is passed in and not derived, so a test can make it disagree with the rows.
    TableBytes t;
    t.header(1, rowCountHint, 2, 0).column("ID", kInt).column("name", kStr);
    return t;
}

// Parses without the cache, so the caller owns the table. The bytes may come from a temporary
// builder.
std::unique_ptr<ExcelParser> parse(const TableBytes& bytes, const std::string& name = "t") {
    return ExcelParser::Parse(name, bytes.data(), bytes.size());
}

// One row with a cell of each type. The values are chosen to show how narrow cells widen: the
// 16-bit -1 keeps its sign, while the byte 0xFF becomes 255.
TEST(TableReader, ReadsEveryTypeCode) {
    FakeTablePlatform platform;
    TableBytes t;
    t.header(1, 1, 6, 0)
        .column("i", kInt)
        .column("s", kStr)
        .column("b", kBool)
        .column("f", kFloat)
        .column("h", kInt16)
        .column("u", kUint8);
    t.i32(-70000).str("hello").u8(2).f32(1.5f).i16(-1).u8(0xFF);
    const auto table = parse(t);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->RowCount(), 1);
    const CT::ExcelRow* row = table->GetRow(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->QueryInt("i"), -70000);
    EXPECT_EQ(row->QueryString("s"), "hello");
    EXPECT_TRUE(row->QueryBool("b")); // any non-zero byte is true
    EXPECT_FLOAT_EQ(row->QueryFloat("f"), 1.5f);
    EXPECT_EQ(row->QueryInt("h"), -1);  // 0xFF 0xFF widened with its sign
    EXPECT_EQ(row->QueryInt("u"), 255); // 0xFF as unsigned
    // The key is column 0, so the row carries -70000 as its integer key, and a negative key can be
    // looked up like any other.
    EXPECT_EQ(row->GetIntKey(), -70000);
    EXPECT_EQ(table->FindByKeyInt(-70000), row);
    // A cell of another kind gives the default without a message.
    EXPECT_EQ(row->QueryInt("s"), 0);
    EXPECT_EQ(row->QueryString("i"), "");
    EXPECT_FALSE(row->QueryBool("i"));
    EXPECT_EQ(row->QueryFloat("i"), 0.0f);
    EXPECT_TRUE(platform.messages.empty());
}

// The stored length and the first zero byte do different jobs. The length, 5, moves the reader
// past "ab", the zero and "cd" to the 42, while the text itself ends at the zero. Stopping the
// reader at the zero would take "cd" as the start of the number.
TEST(TableReader, StringEndsAtZeroByteButTheNextValueStartsAfterAllBytes) {
    FakeTablePlatform platform;
    TableBytes t;
    t.header(1, 1, 2, 1).column("s", kStr).column("n", kInt);
    // The length is passed to the string as well; without it the literal would end at its zero
    // byte and only "ab" would be written.
    t.i32(5).raw(std::string("ab\0cd", 5)).i32(42);
    const auto table = parse(t);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->RowCount(), 1);
    ASSERT_NE(table->GetRow(0), nullptr);
    EXPECT_EQ(table->GetRow(0)->QueryString("s"), "ab");
    EXPECT_EQ(table->GetRow(0)->QueryInt("n"), 42);
}

// The header's row count is a hint: rows are read until the data ends, whether the hint is too
// high, too low or negative.
TEST(TableReader, RowCountIsWhatTheDataHolds) {
    FakeTablePlatform platform;
    struct Case {
        const char* what;
        int16_t hint;
        int rows;
        std::size_t cutBytes;
        int expectedRows;
    };
    // A row is 4 bytes of key, 4 of length and 5 of text, 13 in all. Cutting 2 leaves "ski",
    // cutting 9 leaves the key alone, and cutting 11 leaves half the key. Each time the third row
    // is dropped whole and two remain.
    const Case cases[] = {
        {"no row data", 3, 0, 0, 0},
        {"hint above the rows", 10, 2, 0, 2},
        {"hint below the rows", 1, 3, 0, 3},
        {"negative hint", -5, 2, 0, 2},
        {"data ends inside the last row's string", 3, 3, 2, 2},
        {"data ends between the last row's values", 3, 3, 9, 2},
        {"data ends inside the last row's key", 3, 3, 11, 2},
    };
    for (const Case& c : cases) {
        TableBytes t = skillTable(c.hint);
        for (int i = 0; i < c.rows; ++i)
            t.i32(i + 1).str("skill");
        t.cut(c.cutBytes);
        // The platform is shared by the cases, so an earlier message would otherwise count for
        // this one.
        platform.messages.clear();
        const auto table = parse(t);
        ASSERT_NE(table, nullptr) << c.what;
        // A file cut inside a row says so.
        const bool logged = !platform.messages.empty() &&
                            platform.messages.back().find("ends inside row") != std::string::npos;
        EXPECT_EQ(c.cutBytes > 0, logged) << c.what;
        EXPECT_EQ(table->RowCount(), c.expectedRows) << c.what;
        EXPECT_EQ(table->GetRow(c.expectedRows), nullptr) << c.what;
        EXPECT_EQ(table->GetRow(-1), nullptr) << c.what;
        for (int i = 0; i < c.expectedRows; ++i) {
            const CT::ExcelRow* row = table->GetRow(i);
            ASSERT_NE(row, nullptr) << c.what << ", row " << i;
            EXPECT_EQ(row->QueryInt("ID"), i + 1) << c.what;
        }
    }
}

// The index holds the first row of a key, and the later ones hang from it in file order: rows 0, 1
// and 3 for key 7. Row 2 has key 8 and stays out of that chain.
TEST(TableReader, RepeatedKeysChainInFileOrder) {
    FakeTablePlatform platform;
    TableBytes t = skillTable(3);
    t.i32(7).str("first").i32(7).str("second").i32(8).str("other").i32(7).str("third");
    const auto table = parse(t);
    ASSERT_NE(table, nullptr);
    const CT::ExcelRow* first = table->FindByKeyInt(7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->QueryString("name"), "first");
    ASSERT_NE(first->GetNext(), nullptr);
    EXPECT_EQ(first->GetNext()->QueryString("name"), "second");
    ASSERT_NE(first->GetNext()->GetNext(), nullptr);
    EXPECT_EQ(first->GetNext()->GetNext()->QueryString("name"), "third");
    EXPECT_EQ(first->GetNext()->GetNext()->GetNext(), nullptr);
    // The later rows keep the initial keys.
    EXPECT_EQ(first->GetIntKey(), 7);
    // A repeated row is reached only through the chain. Its own key stays at the initial -1, so
    // GetIntKey can't be used to read the key of such a row; its "ID" cell can.
    EXPECT_EQ(first->GetNext()->GetIntKey(), -1);
    ASSERT_NE(table->FindByKeyInt(8), nullptr);
    EXPECT_EQ(table->FindByKeyInt(8)->GetNext(), nullptr);
    EXPECT_EQ(table->FindByKeyInt(9), nullptr);
    EXPECT_EQ(table->FindByKeyStr("first"), nullptr); // no string index on an integer-keyed table
}

TEST(TableReader, TextKeysInAnyOrderFindTheirFirstRowAndChainTheRest) {
    // Keys sharing a long prefix, keys that differ only past their sixteenth byte, a key that
    // is the start of another, the empty key, and repeats, in no particular order.
    const std::string longKey = "MESSAGE_OF_THE_DAY_";
    // "B" stands in rows 0 and 5, "NET" in 1 and 6, "A" in 2 and 8, and the empty key in 3 and 9.
    // The long prefix is 19 bytes, so "A" and "B" differ only in byte 20, and a comparison of a
    // shorter prefix would mix their rows.
    const std::vector<std::string> keys = {longKey + "B", "NET", longKey + "A", "", "NE", longKey + "B",
                                           "NET", "LOGIN", longKey + "A", "", longKey};
    FakeTablePlatform platform;
    TableBytes t;
    t.header(1, static_cast<int16_t>(keys.size()), 2, 0).column("id", kStr).column("row", kInt);
    for (size_t i = 0; i < keys.size(); ++i) t.str(keys[i]).i32(static_cast<int32_t>(i));
    const auto table = parse(t);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->RowCount(), static_cast<int>(keys.size()));
    for (const std::string& key : keys) {
        // The expected rows come from a plain scan of the list, which gives file order without
        // using the index under test.
        std::vector<int> expected;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) expected.push_back(static_cast<int>(i));
        std::vector<int> chained;
        // The limit keeps a chain that loops from hanging the test. A correct one can't reach it,
        // as the table has only 11 rows.
        for (const CT::ExcelRow* row = table->FindByKeyStr(key); row != nullptr && chained.size() < 20;
             row = row->GetNext())
            chained.push_back(row->QueryInt("row"));
        EXPECT_EQ(chained, expected) << "key \"" << key << "\"";
    }
    // Neighbours of real keys must not match: one differs from a stored key in its last byte, the
    // other is only the start of "NET".
    EXPECT_EQ(table->FindByKeyStr(longKey + "C"), nullptr);
    EXPECT_EQ(table->FindByKeyStr("N"), nullptr);
    ASSERT_NE(table->FindByKeyStr("NET"), nullptr);
    EXPECT_EQ(table->FindByKeyStr("NET")->GetStrKey(), "NET");
    EXPECT_EQ(table->GetRow(6)->GetStrKey(), "") << "a repeated key's later rows carry no key";
}

// The main key is the 16-bit code and the second is the text id, so each row enters both indexes.
// Either key leads to the same row object.
TEST(TableReader, TwoKeysOfDifferentKindsFeedBothIndexes) {
    FakeTablePlatform platform;
    TableBytes t;
    t.header(1, 2, 3, 1, 0).column("id", kStr).column("code", kInt16).column("text", kStr);
    t.str("NET").i16(1001).str("network").str("LOGIN").i16(1101).str("login");
    const auto table = parse(t);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->HasIntIndex());
    EXPECT_TRUE(table->HasStrIndex());
    ASSERT_NE(table->FindByKeyInt(1101), nullptr);
    EXPECT_EQ(table->FindByKeyInt(1101)->QueryString("text"), "login");
    ASSERT_NE(table->FindByKeyStr("NET"), nullptr);
    EXPECT_EQ(table->FindByKeyStr("NET")->QueryString("text"), "network");
    EXPECT_EQ(table->FindByKeyStr("LOGIN"), table->GetRow(1));
}

// Two keys of the same type code are refused, but int32 and int16 have different codes and so are
// allowed. Both are integers, so they fill one index and a value from one column can collide with
// the other.
TEST(TableReader, TwoIntegerKeysOfDifferentCodesShareTheIntegerIndex) {
    FakeTablePlatform platform;
    TableBytes t;
    t.header(1, 2, 2, 0, 1).column("a", kInt).column("b", kInt16);
    // Row 0 holds 1 and 100, row 1 holds 2 and 1. The 1 in row 1 is already taken by row 0, so
    // that row is found directly under 2 and also as the next row after key 1.
    t.i32(1).i16(100).i32(2).i16(1);
    const auto table = parse(t);
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->HasStrIndex());
    EXPECT_EQ(table->FindByKeyInt(100), table->GetRow(0));
    // Key 1 came first from row 0's column a; row 1's b = 1 chains after it.
    EXPECT_EQ(table->FindByKeyInt(1), table->GetRow(0));
    EXPECT_EQ(table->GetRow(0)->GetNext(), table->GetRow(1));
    EXPECT_EQ(table->FindByKeyInt(2), table->GetRow(1));
}

// Row 1 repeats both keys of row 0. Adding it to the end of the chain once for each key would the
// second time link it to itself, and a walk would never end. Row 2 has a new number but the same
// text, so it still joins the chain: three steps in all.
TEST(TableReader, ARowRepeatingBothKeysNeverLinksToItself) {
    FakeTablePlatform platform;
    TableBytes t;
    t.header(1, 3, 2, 0, 1).column("n", kInt).column("s", kStr);
    t.i32(1).str("x").i32(1).str("x").i32(2).str("x");
    const auto table = parse(t);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->RowCount(), 3);
    int steps = 0;
    // The limit of 10 turns an endless chain into a failed count.
    for (const CT::ExcelRow* row = table->GetRow(0); row != nullptr && steps < 10;
         row = row->GetNext())
        ++steps;
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(table->GetRow(2)->GetNext(), nullptr);
}

// Each refusal has its own message, except that a wrong or cut-off version gives none. The key
// checks name the table directly, while a header that runs out of data is reported as a damaged
// file by Get.
TEST(TableReader, RejectedFilesAndTheirMessages) {
    struct Case {
        const char* what;
        TableBytes bytes;
        const char* message; // null: no message
    };
    // A table of two columns and no rows, so that only the keys and their types can cause the
    // refusal. A second key of 5 is refused as outside the columns, while 20000 is accepted as
    // having no second key.
    const auto keyed = [](int16_t key, int16_t second, uint8_t keyCode, uint8_t secondCode) {
        TableBytes t;
        t.header(1, 0, 2, key, second).column("a", keyCode).column("b", secondCode);
        return t;
    };
    const Case cases[] = {
        {"version 2", TableBytes().header(2, 0, 1, 0).column("a", kInt).i32(1), nullptr},
        {"version field cut off", TableBytes().raw("\x01\x00"), nullptr},
        {"two string keys", keyed(0, 1, kStr, kStr), "[bad]: 2 key type is same!"},
        {"two int32 keys", keyed(0, 1, kInt, kInt), "[bad]: 2 key type is same!"},
        {"float key", keyed(0, 20000, kFloat, kInt),
         "[bad]: can not be key, key only can be int or string!"},
        {"bool second key", keyed(0, 1, kInt, kBool),
         "[bad]: can not be key, key only can be int or string!"},
        {"unknown code key", keyed(1, 20000, kInt, 9),
         "[bad]: can not be key, key only can be int or string!"},
        {"key beyond the columns", keyed(2, 20000, kInt, kInt),
         "[bad]: key column is outside the 2 columns!"},
        {"negative key", keyed(-1, 20000, kInt, kInt),
         "[bad]: key column is outside the 2 columns!"},
        {"second key beyond the columns", keyed(0, 5, kInt, kStr),
         "[bad]: key column is outside the 2 columns!"},
        {"no columns", TableBytes().header(1, 0, 0, 0),
         "[bad]: key column is outside the 0 columns!"},
        {"negative column count", TableBytes().header(1, 0, -3, 0),
         "ExcelParser::Get [bad]: damaged table file!"},
        {"header cut off", TableBytes().header(1, 0, 1, 0).cut(3),
         "ExcelParser::Get [bad]: damaged table file!"},
        {"more columns than described", TableBytes().header(1, 0, 3, 0).column("a", kInt),
         "ExcelParser::Get [bad]: damaged table file!"},
        {"column name longer than the data", TableBytes().header(1, 0, 1, 0).i32(1000).raw("ab"),
         "ExcelParser::Get [bad]: damaged table file!"},
        {"column name of negative length",
         TableBytes().header(1, 0, 1, 0).i32(-4).raw("abcd").u8(kInt),
         "ExcelParser::Get [bad]: damaged table file!"},
        {"type code cut off", TableBytes().header(1, 0, 1, 0).str("a"),
         "ExcelParser::Get [bad]: damaged table file!"},
    };
    for (const Case& c : cases) {
        // A new platform for each case, so both the messages and the read count start from
        // nothing.
        FakeTablePlatform platform;
        platform.addTable("bad", c.bytes.bytes());
        EXPECT_EQ(ExcelParser::Get("bad"), nullptr) << c.what;
        // The messages are checked before the second Get below, which would write them again.
        if (c.message == nullptr)
            EXPECT_TRUE(platform.messages.empty()) << c.what;
        else
            EXPECT_THAT(platform.messages, ElementsAre(c.message)) << c.what;
        // Nothing was cached: the next Get reads the file again.
        EXPECT_EQ(ExcelParser::Get("bad"), nullptr) << c.what;
        EXPECT_EQ(platform.reads["data/bad.bytes"], 2) << c.what;
    }
}

// Each case has one good row and then a row whose key, 2, is whole but whose text is broken. The
// bad row ends the data without refusing the table.
TEST(TableReader, DamagedRowsEndTheDataWithoutReadingPastIt) {
    FakeTablePlatform platform;
    struct Case {
        const char* what;
        std::string lastRow; // bytes after one good row
    };
    // A length of -1 would be a huge number if taken as unsigned, and 0x7FFFFFFF would overflow a
    // signed 32-bit position if added to it. Both have to be compared with the bytes that are
    // left.
    const Case cases[] = {
        {"string longer than the data", TableBytes().i32(2).i32(1000).raw("abc").bytes()},
        {"string of negative length", TableBytes().i32(2).i32(-1).raw("abcdefgh").bytes()},
        {"string of the largest length", TableBytes().i32(2).i32(0x7FFFFFFF).raw("x").bytes()},
        {"length itself cut off", TableBytes().i32(2).raw("\x03\x00").bytes()},
    };
    for (const Case& c : cases) {
        TableBytes t = skillTable(2);
        t.i32(1).str("good").raw(c.lastRow);
        // A copy of exactly the file's size, so a read past the end would be caught by sanitizers.
        auto exact = std::make_unique<unsigned char[]>(t.size());
        std::memcpy(exact.get(), t.data(), t.size());
        const auto table = ExcelParser::Parse("t", exact.get(), t.size());
        ASSERT_NE(table, nullptr) << c.what;
        ASSERT_EQ(table->RowCount(), 1) << c.what;
        ASSERT_NE(table->GetRow(0), nullptr) << c.what;
        EXPECT_EQ(table->GetRow(0)->QueryString("name"), "good") << c.what;
        // The key was read before the damage was met, so this shows that a dropped row leaves
        // nothing in the index.
        EXPECT_EQ(table->FindByKeyInt(2), nullptr) << c.what;
    }
}

// The reader can't know the size of an unknown type, so it takes no bytes for it. Each row here is
// 4 + 0 + 1 = 5 bytes, and the column after the unknown one starts right after the id.
TEST(TableReader, UnknownTypeCodesReadNoBytesAndAnswerDefaults) {
    FakeTablePlatform platform;
    TableBytes t;
    t.header(1, 2, 3, 0).column("id", kInt).column("odd", 9).column("n", kUint8);
    t.i32(1).u8(10).i32(2).u8(20);
    const auto table = parse(t);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->RowCount(), 2);
    // The columns after the unknown one keep their places; the unknown one stores nothing.
    ASSERT_NE(table->GetRow(1), nullptr);
    ASSERT_NE(table->GetRow(1)->GetValue(2), nullptr);
    EXPECT_EQ(table->GetRow(1)->QueryInt("n"), 20);
    // Values holds only the stored cells, so its positions are not column numbers: "n" is column 2
    // but the second of two values. GetValue takes the column number and gives null for the
    // unknown column.
    EXPECT_EQ(table->GetRow(1)->Values().size(), 2u);
    EXPECT_EQ(table->GetRow(1)->GetValue(1), nullptr);
    EXPECT_EQ(table->GetRow(1)->GetValue(2)->AsInt(), 20);
    EXPECT_EQ(table->GetRow(1)->GetValue(3), nullptr);
    // The column exists but has no cell, so the default comes back without the message that a
    // column missing from the table causes.
    EXPECT_EQ(table->GetRow(1)->QueryInt("odd"), 0);
    EXPECT_EQ(table->GetRow(1)->QueryString("odd"), "");
    EXPECT_TRUE(platform.messages.empty());

    // Rows of nothing but unknown columns would never end: the table has no rows.
    TableBytes onlyUnknown;
    // The known key column takes 4 bytes, so each row moves the reader forward and the table ends
    // after one.
    onlyUnknown.header(1, 1, 2, 1, 20000).column("x", 0).column("k", kInt);
    onlyUnknown.i32(5);
    const auto oneRow = parse(onlyUnknown);
    ASSERT_NE(oneRow, nullptr);
    EXPECT_EQ(oneRow->RowCount(), 1);
    EXPECT_EQ(oneRow->FindByKeyInt(5), oneRow->GetRow(0));
    TableBytes allUnknown;
    allUnknown.header(1, 1, 2, 0, 1).column("k", kInt).column("x", 7);
    ASSERT_EQ(parse(allUnknown), nullptr); // a key of unknown code is refused before any row
}

// A message names the table, the row's key and the column. The second row repeats key 12 and
// carries no key of its own, so its brackets are empty. Contains tests for a column without
// writing anything, which makes it the way to ask for an optional one.
TEST(TableReader, QueriesOfMissingColumnsWriteWhichRowAsked) {
    FakeTablePlatform platform;
    TableBytes t = skillTable(2);
    t.i32(12).str("bomb").i32(12).str("again");
    platform.addTable("skill", t.bytes());
    const ExcelParser* table = ExcelParser::Get("skill");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetRow(0)->QueryInt("price"), 0);
    EXPECT_EQ(table->GetRow(1)->QueryString("price"), "");
    EXPECT_FALSE(table->GetRow(0)->Contains("price"));
    EXPECT_TRUE(table->GetRow(0)->Contains("name"));
    EXPECT_THAT(platform.messages, ElementsAre("QueryInt [skill] [12] [price]: not exist!",
                                               "QueryInt [skill] [] [price]: not exist!"));

    TableBytes named;
    // With a text key the message shows the text. The wording starts with QueryInt for the other
    // query types too, so the message can't tell which of them was called.
    named.header(1, 1, 1, 0).column("id", kStr).str("NET");
    platform.addTable("msg", named.bytes());
    platform.messages.clear();
    EXPECT_FALSE(ExcelParser::Get("msg")->GetRow(0)->QueryBool("x"));
    EXPECT_FLOAT_EQ(ExcelParser::Get("msg")->GetRow(0)->QueryFloat("x"), 0.0f);
    EXPECT_THAT(platform.messages, ElementsAre("QueryInt [msg] [NET] [x]: not exist!",
                                               "QueryInt [msg] [NET] [x]: not exist!"));

    // The switch is shared by the whole program, so it is turned on again at once; left off, later
    // tests that expect messages would fail.
    CT::Util::enableLog(false);
    platform.messages.clear();
    ExcelParser::Get("msg")->GetRow(0)->QueryInt("x");
    CT::Util::enableLog(true);
    EXPECT_TRUE(platform.messages.empty());
}

// The text is cut at commas, empty pieces are dropped, and each remaining piece is converted:
// "1,2,,x3,-4" gives four values, not five.
TEST(TableReader, VectorQueriesSplitTheText) {
    FakeTablePlatform platform;
    TableBytes t;
    t.header(1, 1, 3, 0).column("id", kInt).column("list", kStr).column("n", kInt);
    t.i32(1).str("1,2,,x3,-4").i32(5);
    const auto table = parse(t);
    const CT::ExcelRow* row = table->GetRow(0);
    // Starts with a 9 to show that the query adds to the vector. A caller that reuses one has to
    // clear it first.
    std::vector<int> ints{9};
    row->QueryIntVector("list", ",", ints);
    EXPECT_THAT(ints,
                ElementsAre(9, 1, 2, 0, -4)); // appended, not cleared; "x3" has no leading digits
    std::vector<float> floats;
    row->QueryFloatVector("list", ",", floats);
    EXPECT_THAT(floats, ElementsAre(1.0f, 2.0f, 0.0f, -4.0f));
    std::vector<std::string> texts;
    row->QueryStringVector("list", ",", texts);
    EXPECT_THAT(texts, ElementsAre("1", "2", "x3", "-4"));
    texts.clear();
    row->QueryStringVector("n", ",", texts); // not a string cell: nothing
    EXPECT_TRUE(texts.empty());
}

// Empty pieces are dropped wherever they stand: at the start, at the end or between two
// separators. An empty separator cuts nothing and gives the whole text back as one piece.
TEST(TableReader, SplitString) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"1,2,,3", ",", {"1", "2", "3"}},
        {",a", ",", {"a"}},
        {"", ",", {}},
        {"abc", ",", {"abc"}},
        {"a,", ",", {"a"}},
        {",,,", ",", {}},
        {"a;;b;;c", ";;", {"a", ";b", ";c"}}, // only the separator's first character cuts
        {"a|b", "", {"a|b"}},
    };
    for (const Case& c : cases) {
        // A new list for each case, so pieces from an earlier text can't be counted.
        std::vector<std::string> out;
        CT::Util::splitString(c.text, c.separator, out);
        EXPECT_EQ(out, c.pieces) << c.text;
    }
}

// Follows one table through the cache by its read count: two Gets read once, Reload reads a second
// time, and a Get after Remove reads a third. The cache owns the returned pointers, so the test
// never deletes them.
TEST(TableCache, LoadsOnceAndReloadsOnRequest) {
    FakeTablePlatform platform;
    TableBytes t = skillTable(1);
    t.i32(1).str("row");
    platform.addTable("skill", t.bytes());
    ExcelParser* first = ExcelParser::Get("skill");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "skill");
    EXPECT_EQ(ExcelParser::Get("skill"), first);
    EXPECT_EQ(platform.reads["data/skill.bytes"], 1);

    ExcelParser* reloaded = ExcelParser::Reload("skill");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(platform.reads["data/skill.bytes"], 2);
    ExcelParser::Remove("skill");
    ExcelParser::Remove("skill"); // nothing cached: no effect
    ASSERT_NE(ExcelParser::Get("skill"), nullptr);
    EXPECT_EQ(platform.reads["data/skill.bytes"], 3);
}

// A file of zero bytes is reported in the same words as one that doesn't exist, so the message
// alone can't tell them apart.
TEST(TableCache, MissingOrEmptyFileIsReported) {
    FakeTablePlatform platform;
    platform.addTable("empty", "");
    EXPECT_EQ(ExcelParser::Get("missing"), nullptr);
    EXPECT_EQ(ExcelParser::Get("empty"), nullptr);
    EXPECT_THAT(platform.messages, ElementsAre("ExcelParser::Get [missing]: not exist!",
                                               "ExcelParser::Get [empty]: not exist!"));
    // The path is folder, name and extension joined as they stand.
    ExcelParser::SetPath("other/");
    ExcelParser::Get("missing");
    // The folder has to bring its own slash: "other" without it would ask for
    // "othermissing.bytes".
    EXPECT_EQ(platform.reads["other/missing.bytes"], 1);
}

// The shared platform pointer is null for the length of this test and put back at the end. The
// checks in between use EXPECT and not ASSERT, because an early return would skip that last line.
TEST(TableCache, NoPlatformObjectReadsNothing) {
    CT::IPlatformFunc* previous = CT::Util::s_PlatformFuncImpl;
    CT::Util::s_PlatformFuncImpl = nullptr;
    // Starts at 99 so that the 0 below proves the call sets the size even when it has nothing to
    // read.
    std::size_t size = 99;
    EXPECT_EQ(CT::Util::getFileData("data/skill.bytes", size), nullptr);
    EXPECT_EQ(size, 0u);
    // The name is one that no other test loads, as a cached table could be returned without a
    // read.
    EXPECT_EQ(ExcelParser::Get("never-there"), nullptr);
    CT::Util::s_PlatformFuncImpl = previous;
}

// The twelve bytes hold, in turn, 01 02 03 04 for 0x04030201, FE FF for -2, 80 for an unsigned
// 128, and 00 00 C0 3F for 1.5. That is 4 + 2 + 1 + 4 = 11 bytes, which leaves one for the reads
// at the end.
TEST(StreamDecoders, ReadAndStopAtTheEnd) {
    const unsigned char bytes[] = {0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF,
                                   0x80, 0x00, 0x00, 0xC0, 0x3F, 0x07};
    CT::MemStream stream(bytes, sizeof bytes);
    EXPECT_EQ(CT::StreamOp::ReadInt(stream), 0x04030201);
    EXPECT_EQ(CT::StreamOp::ReadInt16(stream), -2);
    EXPECT_EQ(CT::StreamOp::ReadInt8(stream), 0x80);
    EXPECT_FLOAT_EQ(CT::StreamOp::ReadFloat(stream), 1.5f);
    EXPECT_EQ(stream.Pos(), 11u);
    // A cut-off integer gives -1 and uses up what is left. A stored -1 looks the same, so a caller
    // that has to know the difference must look at the position or the bytes left.
    EXPECT_EQ(CT::StreamOp::ReadInt(stream), -1); // one byte left: cut off
    EXPECT_EQ(stream.Pos(), 12u);
    EXPECT_FALSE(CT::StreamOp::ReadBool(stream));
    EXPECT_EQ(CT::StreamOp::ReadString(stream), "");

    // The helpers on raw bytes follow the same rule: too few bytes or a null pointer give -1 and
    // nothing is read.
    EXPECT_EQ(CT::StreamOp::bytes2Int32(bytes, 3), -1);
    EXPECT_EQ(CT::StreamOp::bytes2Int32(nullptr, 4), -1);
    EXPECT_EQ(CT::StreamOp::bytes2Int16(bytes, 1), -1);
    EXPECT_EQ(CT::StreamOp::bytes2Int16(bytes + 4, 2), -2);

    unsigned char out[16] = {};
    CT::MemStream again(bytes, sizeof bytes);
    // The second argument is the offset in the target, not in the stream: three bytes land in
    // out[2] to out[4], and the stream moves to 3.
    EXPECT_EQ(again.Read(out, 2, 3), 3u);
    EXPECT_EQ(out[2], 0x01);
    // Reading into null and writing both do nothing and leave the position alone. The next read
    // proves it, as it still gets 12 - 3 = 9 bytes.
    EXPECT_EQ(again.Read(nullptr, 0, 3), 0u);
    EXPECT_EQ(again.Write(out, 0, 3), 0u);
    // Asks for more than the 16-byte target can hold. It is only in order because the stream has
    // no more than 9 bytes to give.
    EXPECT_EQ(again.Read(out, 0, 100), 9u); // stops at the length
    EXPECT_EQ(again.Pos(), again.Length());

    auto owned = std::make_unique<unsigned char[]>(4);
    // The arguments are the buffer, the starting position and the length, and the stream takes
    // over the buffer.
    CT::MemStream fromMiddle(std::move(owned), 9, 4); // position clamped to the length
    EXPECT_EQ(fromMiddle.Pos(), 4u);
}

// ReadString never fails outright. A negative length gives an empty text and only the 4 length
// bytes are used; a length of 100 with 3 bytes left gives those 3. The result alone doesn't show
// that the data was cut, so a caller that cares has to compare the length with the bytes left.
TEST(StreamDecoders, StringLengthsThatDoNotFit) {
    // Kept in a named variable so the bytes stay alive while the stream reads them through a
    // pointer.
    const std::string negative = TableBytes().i32(-3).raw("abc").bytes();
    CT::MemStream a(reinterpret_cast<const unsigned char*>(negative.data()), negative.size());
    EXPECT_EQ(CT::StreamOp::ReadString(a), "");
    EXPECT_EQ(a.Pos(), 4u);

    const std::string oversized = TableBytes().i32(100).raw("abc").bytes();
    CT::MemStream b(reinterpret_cast<const unsigned char*>(oversized.data()), oversized.size());
    EXPECT_EQ(CT::StreamOp::ReadString(b), "abc");
    EXPECT_EQ(b.Pos(), b.Length());
}

// A value has one kind at a time. A new one is an integer 0, and AsFloat with an argument stores
// the number and changes the kind, so the text is no longer there to ask for.
TEST(CellValue, KindsAndDefaults) {
    CT::LPCValue fresh;
    EXPECT_TRUE(fresh.IsInt());
    EXPECT_EQ(fresh.AsInt(), 0);
    // The std::string is spelled out because a bare literal is a pointer, which C++ converts to
    // bool in preference to a string.
    CT::LPCValue value = CT::LPCValue::Create(std::string("text"));
    EXPECT_TRUE(value.IsString());
    value.AsFloat(2.5f);
    EXPECT_TRUE(value.IsFloat());
    EXPECT_FALSE(value.IsString());
    EXPECT_FLOAT_EQ(value.AsFloat(), 2.5f);
    EXPECT_TRUE(CT::LPCValue::Create(true).IsBool());
    // None is a kind of its own and differs from a new value, which is an integer.
    const CT::LPCValue none = CT::LPCValue::CreateNone();
    EXPECT_FALSE(none.IsBool() || none.IsInt() || none.IsFloat() || none.IsString());
}

} // namespace
