/*
 * Checks the table tool's library in memory, without running the program. CSV text goes through
 * parseCsv into records and through readSheet into a typed sheet; encodeSheet then turns the sheet
 * into bytes that the game's own ExcelParser must accept. The way back, sheetFromTable and
 * writeSheetCsv, has to give the starting text again. Problems are checked by line, column and the
 * start of their message.
 */
#include "tablec/Csv.h"
#include "tablec/Sheet.h"

#include "table/ExcelParser.h"

#include <gtest/gtest.h>

namespace {

// When the text is not valid CSV, ok stays false, errors holds that single problem and the sheet
// stays empty.
struct Compiled {
    bool ok = false;
    std::vector<tablec::Diagnostic> errors;
    tablec::Sheet sheet;
};

// Runs the two reading stages in order. A CSV error ends the work before readSheet, since there
// are no complete records to check; readSheet itself can add several errors.
Compiled compile(const std::string& csv) {
    Compiled out;
    std::vector<tablec::CsvRecord> records;
    tablec::Diagnostic error;
    if (!tablec::parseCsv(csv, records, error)) {
        out.errors.push_back(error);
        return out;
    }
    out.ok = tablec::readSheet(records, out.sheet, out.errors);
    return out;
}

// Positions count from 1 and point at a field's opening quote: in the first line, a, the quoted
// b,c and two commas fill columns 1 to 8, so the third field starts at 9. The byte order mark
// takes no column, and the blank second line gives no record but still counts as a line. A closing
// comma with no line end gives two empty fields.
TEST(Csv, FieldsQuotesAndPositions) {
    std::vector<tablec::CsvRecord> records;
    tablec::Diagnostic error;
    // The mark is a literal of its own because a hex escape takes every hex digit that follows,
    // and the next character, a, is one.
    const std::string text = "\xEF\xBB\xBF"
                             "a,\"b,c\",\"say \"\"hi\"\"\"\r\n\n\"two\nlines\",é,x\r\n,";
    ASSERT_TRUE(tablec::parseCsv(text, records, error));
    ASSERT_EQ(records.size(), 3u);
    ASSERT_EQ(records[0].size(), 3u);
    EXPECT_EQ(records[0][1].text, "b,c");
    EXPECT_EQ(records[0][2].text, "say \"hi\"");
    EXPECT_EQ(records[0][2].column, 9);
    EXPECT_EQ(records[1][0].text, "two\nlines");
    EXPECT_EQ(records[1][0].line, 3);
    EXPECT_EQ(records[1][1].line, 4);
    EXPECT_EQ(records[1][1].column, 8);
    EXPECT_EQ(records[1][2].column, 10); // "é" counts as one character
    ASSERT_EQ(records[2].size(), 2u);
    EXPECT_EQ(records[2][1].text, "");

    // An unclosed quote is reported where it opens, at column 3; text after a closing quote is
    // reported at the first stray character, at column 6.
    const struct {
        const char* text;
        int line, column;
    } bad[] = {{"a,\"open\n", 1, 3}, {"a,\"b\"c\n", 1, 6}};
    for (const auto& c : bad) {
        records.clear();
        EXPECT_FALSE(tablec::parseCsv(c.text, records, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.column, c.column) << c.text;
    }
    EXPECT_EQ(tablec::formatCsvField("plain text"), "plain text");
    EXPECT_EQ(tablec::formatCsvField("a,\"b\""), "\"a,\"\"b\"\"\"");
}

// A fault in a cell is placed at that cell's first character: in "id:int*,n:blob" the first header
// cell and the comma fill eight columns, so the second is at 9. Faults of a whole row, or of a
// sheet without a key, are placed at column 1.
TEST(TableTool, ReportsEachProblemWhereItIs) {
    struct Case {
        const char* csv;
        int line, column;
        const char* reasonStart;
    };
    const Case cases[] = {
        {"id:int*,n:blob\n", 1, 9, "unknown type 'blob'"},
        {"id,n:int*\n", 1, 1, "header cell 'id' is not of the form name:type"},
        {"id:int,n:string\n1,a\n", 1, 1, "no key column"},
        {"id:int*,n:int**\n", 1, 9, "the two key columns have the same type"},
        {"id:int*,k:int*\n", 1, 9, "a second column marked as the key"},
        {"id:int*,f:float**\n", 1, 9, "a float column cannot be a key"},
        {"id:int*,id:string\n", 1, 9, "column 'id' repeated"},
        {"id:int*,n:int16\n1,2\n2,40000\n", 3, 3, "'40000' does not fit int16"},
        {"id:int*,n:uint8\n1,-1\n", 2, 3, "'-1' does not fit uint8"},
        {"id:int*,n:int\n1,12abc\n", 2, 3, "'12abc' is not a whole number"},
        {"id:int*,n:int\n1,\n", 2, 3, "'' is not a whole number"},
        {"id:int*,n:int\n1,2147483648\n", 2, 3, "'2147483648' does not fit int"},
        {"id:int*,b:bool\n1,yes\n", 2, 3, "'yes' is not a bool"},
        {"id:int*,f:float\n1,1.5x\n", 2, 3, "'1.5x' is not a number"},
        {"id:int*,f:float\n1,1e99\n", 2, 3, "'1e99' does not fit float"},
        {"id:int*,n:int\n1\n", 2, 1, "row has 1 cells, the header 2"},
        {"", 1, 1, "empty sheet"},
    };
    for (const Case& c : cases) {
        const Compiled result = compile(c.csv);
        EXPECT_FALSE(result.ok) << c.csv;
        ASSERT_FALSE(result.errors.empty()) << c.csv;
        EXPECT_EQ(result.errors.front().line, c.line) << c.csv;
        EXPECT_EQ(result.errors.front().column, c.column) << c.csv;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test and the message may go on after it.
        EXPECT_EQ(result.errors.front().reason.rfind(c.reasonStart, 0), 0u)
            << c.csv << " gave " << result.errors.front().reason;
    }
    // Every bad cell is reported, not only the first.
    EXPECT_EQ(compile("id:int*,n:uint8\nx,300\n2,256\n").errors.size(), 3u);
}

// The rows hold the smallest and largest values of the integer types, and texts with a comma,
// quotes and outer spaces. The double star marks the second key and the single star the key,
// placed here in columns 0 and 1 so that the order of the columns cannot stand in for the marks.
TEST(TableTool, EveryTypeSurvivesCompileAndDump) {
    const std::string csv = "code:int16**,id:string*,n:int,u:uint8,b:bool,f:float\n"
                            "-32768,\"a,b\",-2147483648,255,true,0.1\n"
                            "32767,\"say \"\"x\"\"\",2147483647,0,false,-3.5e+20\n"
                            "7, lead space ,0,1,true,1e-07\n";
    const Compiled result = compile(csv);
    ASSERT_TRUE(result.ok) << result.errors.front().reason;
    const std::vector<unsigned char> bytes = tablec::encodeSheet(result.sheet);
    const auto table = CT::ExcelParser::Parse("t", bytes.data(), bytes.size());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->KeyColumn(), 1);
    EXPECT_EQ(table->SecondKeyColumn(), 0);
    EXPECT_EQ(table->FindByKeyStr(" lead space ")->QueryInt("code"), 7);
    // The integer lookup goes through the second key column, because the first key is text.
    EXPECT_EQ(table->FindByKeyInt(-32768)->QueryString("id"), "a,b");
    EXPECT_FLOAT_EQ(table->GetRow(0)->QueryFloat("f"), 0.1f);
    EXPECT_EQ(tablec::writeSheetCsv(tablec::sheetFromTable(*table)), csv);
    // Re-reading the lenient forms of bools and signs gives the same file.
    const Compiled lenient = compile("id:int*,b:bool\n+1,1\n2,0\n");
    ASSERT_TRUE(lenient.ok);
    EXPECT_EQ(tablec::encodeSheet(lenient.sheet),
              tablec::encodeSheet(compile("id:int*,b:bool\n1,true\n2,false\n").sheet));
}

// Written bare, the empty text would leave a blank line, which the CSV reader skips, and the row
// would be lost. The pair of quotes keeps it.
TEST(TableTool, ARowOfOneEmptyTextKeepsItsLine) {
    const Compiled result = compile("id:string*\n\"\"\nx\n");
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(result.sheet.rows.size(), 2u);
    const std::vector<unsigned char> bytes = tablec::encodeSheet(result.sheet);
    const auto table = CT::ExcelParser::Parse("t", bytes.data(), bytes.size());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(tablec::writeSheetCsv(tablec::sheetFromTable(*table)), "id:string*\n\"\"\nx\n");
}

TEST(TableTool, DumpsColumnsOfUnknownTypeCodesEmpty) {
    // The length is given because the data holds zero bytes, at which a plain C string would end.
    const std::string bytes("\x01\x00\x00\x00\x01\x00\x02\x00\x00\x00\x20\x4e"
                            "\x01\x00\x00\x00k\x06\x01\x00\x00\x00x\x09\x07",
                            25);
    const auto table = CT::ExcelParser::Parse(
        "t", reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    ASSERT_NE(table, nullptr);
    const std::string csv = tablec::writeSheetCsv(tablec::sheetFromTable(*table));
    // The column keeps its name, gets its numeric code as type and has empty cells, while the
    // known column beside it still reads correctly.
    EXPECT_EQ(csv, "k:uint8*,x:code9\n7,\n");
    // The tool does not write a column it cannot type.
    EXPECT_FALSE(compile(csv).ok);
}

// With 33000 rows the stored hint stops at 32767, the largest signed 16-bit number, yet the parser
// must still return all the rows, so it cannot take the hint as the count.
TEST(TableTool, RowCountHintStopsAtItsFieldsLimit) {
    std::string csv = "id:int*\n";
    for (int i = 0; i < 33000; ++i)
        csv += std::to_string(i) + "\n";
    const Compiled result = compile(csv);
    ASSERT_TRUE(result.ok);
    const std::vector<unsigned char> bytes = tablec::encodeSheet(result.sheet);
    // The low byte comes first: 255 plus 127 times 256 is 32767.
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 32767);
    const auto table = CT::ExcelParser::Parse("t", bytes.data(), bytes.size());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->RowCount(), 33000);
}

} // namespace
