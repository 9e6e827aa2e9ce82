/*
 * Converts a table between CSV records, a Sheet in memory and the bytes of a table file. On the
 * way in, readSheet lets readHeader settle the columns and keys first, because a column's type
 * code decides how readCell parses the cells below it and how encodeSheet lays them out. Problems
 * are collected with their positions in a shared error list, and encodeSheet does no checking of
 * its own, so it relies on a sheet that readSheet accepted. On the way back, sheetFromTable copies
 * a parsed table and writeSheetCsv prints it.
 */
#include "tablec/Sheet.h"

#include "table/ExcelParser.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

namespace tablec {
namespace {

using CT::ExcelParser;

struct TypeEntry {
    const char* name;
    uint8_t code;
};

// Searched by name in readHeader and by code in typeName. A new type also needs a case in readCell
// and in encodeSheet, and its code must not be 0, which readHeader takes to mean that no name
// matched.
constexpr TypeEntry kTypes[] = {
    {"int", ExcelParser::TYPE_INT32},
    {"string", ExcelParser::TYPE_STRING},
    {"bool", ExcelParser::TYPE_BOOL},
    {"float", ExcelParser::TYPE_FLOAT},
    {"int16", ExcelParser::TYPE_INT16},
    {"uint8", ExcelParser::TYPE_UINT8},
};

// The integer types are, with string, the ones readHeader accepts for a key.
bool isIntegerCode(uint8_t code) {
    return code == ExcelParser::TYPE_INT32 || code == ExcelParser::TYPE_INT16 ||
           code == ExcelParser::TYPE_UINT8;
}

void report(std::vector<Diagnostic>& errors, const CsvField& field, std::string reason) {
    errors.push_back({field.line, field.column, std::move(reason)});
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// Expects a fresh sheet and a header with at least one cell. Every header cell adds one column,
// even a faulty one, so an index into sheet.columns is also an index into the header.
bool readHeader(const CsvRecord& header, Sheet& sheet, std::vector<Diagnostic>& errors) {
    // The list may already hold problems, so success is judged by whether it grew.
    const std::size_t before = errors.size();
    std::set<std::string> names;
    for (const CsvField& cell : header) {
        // The last colon separates name and type, so a name may hold colons itself: "a:b:int" is
        // the column "a:b" of type int. A colon at position 0 would leave the name empty.
        const std::size_t colon = cell.text.rfind(':');
        if (colon == std::string::npos || colon == 0) {
            report(errors, cell,
                   "header cell " + quoted(cell.text) + " is not of the form name:type");
            // A placeholder keeps the columns after this one at the same index as their header
            // cells.
            sheet.columns.push_back({});
            continue;
        }
        SheetColumn column;
        column.name = cell.text.substr(0, colon);
        std::string type = cell.text.substr(colon + 1);
        int keyMarks = 0;
        // Counts and strips the marks from the end: "string**" leaves "string" with two marks, the
        // second key.
        while (!type.empty() && type.back() == '*') {
            type.pop_back();
            ++keyMarks;
        }
        for (const TypeEntry& entry : kTypes)
            if (type == entry.name) column.typeCode = entry.code;
        const int index = static_cast<int>(sheet.columns.size());
        // No entry matched. An empty type, as in "id:" or "id:*", ends up here as well.
        if (column.typeCode == 0) {
            report(errors, cell,
                   "unknown type " + quoted(type) + " (int, int16, uint8, string, bool, float)");
        } else if (keyMarks > 2) {
            report(errors, cell, "a key is marked * (key) or ** (second key)");
        } else if (keyMarks > 0) {
            if (column.typeCode != ExcelParser::TYPE_STRING && !isIntegerCode(column.typeCode)) {
                report(errors, cell,
                       "a " + type + " column cannot be a key; keys are integers or strings");
            } else {
                // Both marks share the same check. A slot that still holds its default is free,
                // and the defaults differ: -1 for the key, NO_SECOND_KEY for the second key. When
                // a mark is repeated, the first column keeps the slot.
                int& slot = keyMarks == 1 ? sheet.keyColumn : sheet.secondKeyColumn;
                const int unset = keyMarks == 1 ? -1 : Sheet::NO_SECOND_KEY;
                if (slot != unset)
                    report(errors, cell,
                           std::string(keyMarks == 1 ? "a second column marked as the key"
                                                     : "a second column marked as the second key"));
                else
                    slot = index;
            }
        }
        if (!names.insert(column.name).second)
            report(errors, cell, "column " + quoted(column.name) + " repeated");
        if (column.name.find('\0') != std::string::npos)
            report(errors, cell, "zero byte in a column name");
        sheet.columns.push_back(std::move(column));
    }
    const CsvField& first = header.front();
    // encodeSheet writes the column count and the key indexes as 16-bit values; 32767 is the
    // largest signed one.
    if (sheet.columns.size() > 32767)
        report(errors, first, "more columns than a table file can hold (32767)");
    // Checked after the loop because the ** column may stand before the * column. The missing key
    // is tested first, as the type comparison uses keyColumn as an index.
    if (sheet.keyColumn < 0) {
        report(errors, first, "no key column: mark one column's type with * (for example id:int*)");
    } else if (sheet.secondKeyColumn != Sheet::NO_SECOND_KEY &&
               sheet.columns[static_cast<std::size_t>(sheet.secondKeyColumn)].typeCode ==
                   sheet.columns[static_cast<std::size_t>(sheet.keyColumn)].typeCode) {
        report(errors, header[static_cast<std::size_t>(sheet.secondKeyColumn)],
               "the two key columns have the same type; the second key must be of another type");
    }
    return errors.size() == before;
}

// Parses the whole text as a decimal integer within [low, high].
bool parseInteger(const CsvField& cell, long long low, long long high, int& out,
                  std::vector<Diagnostic>& errors, const char* typeText) {
    const std::string& text = cell.text;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars does not accept a leading plus sign, so it is stepped over here.
    if (begin != end && *begin == '+') ++begin;
    long long value = 0;
    const auto [stop, problem] = std::from_chars(begin, end, value);
    // Parsing must reach the end of the text: "12a" stops at the letter and is refused. A number
    // too long for long long still has all its digits consumed, so it passes this test and gets
    // the range message below.
    if (text.empty() || problem == std::errc::invalid_argument || stop != end) {
        report(errors, cell, quoted(text) + " is not a whole number");
        return false;
    }
    // The error code has to be checked along with the bounds, since from_chars leaves value at 0
    // on overflow. For uint8, "300" parses well but fails against the high bound of 255.
    if (problem == std::errc::result_out_of_range || value < low || value > high) {
        report(errors, cell,
               quoted(text) + " does not fit " + typeText + " (" + std::to_string(low) + " to " +
                   std::to_string(high) + ")");
        return false;
    }
    // The cast loses nothing because callers pass bounds that lie within int.
    out = static_cast<int>(value);
    return true;
}

// On failure a problem is reported and out keeps the value it had. The three integer types all
// become a plain int value; their width lives only in the column's type code, which encodeSheet
// consults again.
bool readCell(const CsvField& cell, uint8_t code, CT::LPCValue& out,
              std::vector<Diagnostic>& errors) {
    int integer = 0;
    switch (code) {
    case ExcelParser::TYPE_INT32:
        if (!parseInteger(cell, std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max(), integer, errors, "int"))
            return false;
        out = CT::LPCValue::Create(integer);
        return true;
    case ExcelParser::TYPE_INT16:
        if (!parseInteger(cell, -32768, 32767, integer, errors, "int16")) return false;
        out = CT::LPCValue::Create(integer);
        return true;
    case ExcelParser::TYPE_UINT8:
        if (!parseInteger(cell, 0, 255, integer, errors, "uint8")) return false;
        out = CT::LPCValue::Create(integer);
        return true;
    case ExcelParser::TYPE_BOOL:
        // The match is exact, so "True" or " 1" is refused.
        if (cell.text == "true" || cell.text == "1") {
            out = CT::LPCValue::Create(true);
        } else if (cell.text == "false" || cell.text == "0") {
            out = CT::LPCValue::Create(false);
        } else {
            report(errors, cell, quoted(cell.text) + " is not a bool (true, false, 1 or 0)");
            return false;
        }
        return true;
    case ExcelParser::TYPE_FLOAT: {
        const char* begin = cell.text.data();
        const char* end = begin + cell.text.size();
        if (begin != end && *begin == '+') ++begin;
        float value = 0.0f;
        const auto [stop, problem] = std::from_chars(begin, end, value);
        if (cell.text.empty() || problem == std::errc::invalid_argument || stop != end) {
            report(errors, cell, quoted(cell.text) + " is not a number");
            return false;
        }
        // from_chars also reads "inf" and "nan" as floats without an error, so the finite test is
        // what refuses them. "1e50" is refused through the error code.
        if (problem == std::errc::result_out_of_range || !std::isfinite(value)) {
            report(errors, cell, quoted(cell.text) + " does not fit float");
            return false;
        }
        out = CT::LPCValue::Create(value);
        return true;
    }
    case ExcelParser::TYPE_STRING:
        if (cell.text.find('\0') != std::string::npos) {
            report(errors, cell, "zero byte in a text");
            return false;
        }
        out = CT::LPCValue::Create(cell.text);
        return true;
    // Adds no report. readSheet does not get here, since readHeader has already refused a column
    // whose code is not in kTypes.
    default:
        return false;
    }
}

// Writes the low byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
// Shifting the unsigned copy keeps negative values well defined, so -1 becomes four FF bytes.
void putInt32(std::vector<unsigned char>& out, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(bits >> shift));
}

// Keeps the low 16 bits, low byte first: 20000 (0x4E20) becomes 20 4E and -1 becomes FF FF.
// Callers must have checked the range, as higher bits are dropped silently.
void putInt16(std::vector<unsigned char>& out, int value) {
    const auto bits = static_cast<uint16_t>(value);
    out.push_back(static_cast<unsigned char>(bits));
    out.push_back(static_cast<unsigned char>(bits >> 8));
}

// The length comes first and counts bytes, not characters; no terminator follows the text.
void putString(std::vector<unsigned char>& out, const std::string& text) {
    putInt32(out, static_cast<int32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// Without a precision, to_chars gives the shortest text that from_chars reads back as the same
// float, so 0.1f prints as 0.1 and a dumped table compiles to the same value. The buffer is ample
// for that form.
std::string formatFloat(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

// The fallback keeps a dump readable, but readHeader refuses such a name, so that CSV does not
// compile as it stands.
std::string typeName(uint8_t typeCode) {
    for (const TypeEntry& entry : kTypes)
        if (entry.code == typeCode) return entry.name;
    return "code" + std::to_string(typeCode);
}

bool readSheet(const std::vector<CsvRecord>& records, Sheet& sheet,
               std::vector<Diagnostic>& errors) {
    const std::size_t before = errors.size();
    if (records.empty()) {
        errors.push_back({1, 1, "empty sheet: the first row must name the columns"});
        return false;
    }
    // Without sound column types the cells cannot be judged, so a faulty header ends the reading
    // here.
    if (!readHeader(records.front(), sheet, errors)) return false;
    const std::size_t width = sheet.columns.size();
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        // A row of the wrong width is reported once, at its first cell, and left out, because its
        // cells cannot be matched to columns. Later rows are still checked. Each record must hold
        // at least one field, which parseCsv ensures.
        if (record.size() != width) {
            report(errors, record.front(),
                   "row has " + std::to_string(record.size()) + " cells, the header " +
                       std::to_string(width));
            continue;
        }
        std::vector<CT::LPCValue> row(width);
        // The result of readCell is ignored on purpose: the remaining cells are still checked, and
        // the error count at the end decides. A failed cell leaves its default value in the row.
        for (std::size_t c = 0; c < width; ++c)
            readCell(record[c], sheet.columns[c].typeCode, row[c], errors);
        sheet.rows.push_back(std::move(row));
    }
    return errors.size() == before;
}

// The file starts with 12 bytes: a 32-bit version, then four 16-bit values. Each column follows as
// its name and a type code byte, so "id" takes 4 + 2 + 1 = 7 bytes. The cells come last, row by
// row, with no separators or type marks, so their order and widths must match the column list
// exactly.
std::vector<unsigned char> encodeSheet(const Sheet& sheet) {
    std::vector<unsigned char> out;
    putInt32(out, ExcelParser::FILE_VERSION);
    // Only the count is capped: with 40000 rows the field says 32767, yet the loop below writes
    // all 40000.
    putInt16(out, static_cast<int>(std::min<std::size_t>(sheet.rows.size(), 32767)));
    putInt16(out, static_cast<int>(sheet.columns.size()));
    putInt16(out, sheet.keyColumn);
    // With no second key this writes NO_SECOND_KEY itself, not a separate flag.
    putInt16(out, sheet.secondKeyColumn);
    for (const SheetColumn& column : sheet.columns) {
        putString(out, column.name);
        out.push_back(column.typeCode);
    }
    for (const auto& row : sheet.rows) {
        for (std::size_t c = 0; c < sheet.columns.size(); ++c) {
            const CT::LPCValue& value = row[c];
            switch (sheet.columns[c].typeCode) {
            case ExcelParser::TYPE_INT32:
                putInt32(out, value.AsInt());
                break;
            case ExcelParser::TYPE_INT16:
                // The value fits, because readCell held it to the int16 range.
                putInt16(out, value.AsInt());
                break;
            case ExcelParser::TYPE_UINT8:
                out.push_back(static_cast<unsigned char>(value.AsInt()));
                break;
            case ExcelParser::TYPE_BOOL:
                out.push_back(value.AsBool() ? 1 : 0);
                break;
            case ExcelParser::TYPE_FLOAT: {
                uint32_t bits;
                const float f = value.AsFloat();
                // Copies the bit pattern instead of converting the number: 1.0f is 0x3F800000 and
                // is written as 00 00 80 3F.
                std::memcpy(&bits, &f, sizeof bits);
                putInt32(out, static_cast<int32_t>(bits));
                break;
            }
            case ExcelParser::TYPE_STRING:
                putString(out, value.AsString());
                break;
            default:
                break;
            }
        }
    }
    return out;
}

// Type codes are taken over unchecked, so a code that kTypes lacks survives and shows up through
// typeName.
Sheet sheetFromTable(const ExcelParser& table) {
    Sheet sheet;
    for (std::size_t c = 0; c < table.ColumnNames().size(); ++c)
        sheet.columns.push_back({table.ColumnNames()[c], table.ColumnTypes()[c]});
    sheet.keyColumn = table.KeyColumn();
    sheet.secondKeyColumn = table.SecondKeyColumn();
    for (const auto& row : table.Rows()) {
        std::vector<CT::LPCValue> values;
        values.reserve(sheet.columns.size());
        for (std::size_t c = 0; c < sheet.columns.size(); ++c) {
            const CT::LPCValue* value = row->GetValue(static_cast<int>(c));
            // A missing value becomes a none value, so each row keeps one entry per column and
            // later cells do not shift left.
            values.push_back(value != nullptr ? *value : CT::LPCValue::CreateNone());
        }
        sheet.rows.push_back(std::move(values));
    }
    return sheet;
}

// Cells are printed by the kind of the value they hold, not by the column's type code, so int,
// int16 and uint8 cells look alike and only the header tells them apart.
std::string writeSheetCsv(const Sheet& sheet) {
    std::string out;
    for (std::size_t c = 0; c < sheet.columns.size(); ++c) {
        if (c > 0) out += ',';
        std::string cell = sheet.columns[c].name + ":" + typeName(sheet.columns[c].typeCode);
        if (static_cast<int>(c) == sheet.keyColumn) cell += "*";
        if (static_cast<int>(c) == sheet.secondKeyColumn) cell += "**";
        // Name, type and marks are quoted as one cell: a column "a,b" of type int comes out as
        // "a,b:int" inside a single pair of quotes.
        out += formatCsvField(cell);
    }
    out += '\n';
    for (const auto& row : sheet.rows) {
        // Remembered to notice a row that wrote nothing. A single empty text does that, as
        // formatCsvField leaves it unquoted; two empty texts still produce a comma.
        const std::size_t lineStart = out.size();
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) out += ',';
            const CT::LPCValue& value = row[c];
            switch (value.GetKind()) {
            case CT::LPCValue::KIND_INT:
                out += std::to_string(value.AsInt());
                break;
            case CT::LPCValue::KIND_BOOL:
                out += value.AsBool() ? "true" : "false";
                break;
            case CT::LPCValue::KIND_FLOAT:
                out += formatFloat(value.AsFloat());
                break;
            case CT::LPCValue::KIND_STRING:
                out += formatCsvField(value.AsString());
                break;
            // Leaves the cell empty, which readSheet accepts only in a string column.
            case CT::LPCValue::KIND_NONE:
                break;
            }
        }
        // An empty line would be skipped when read back: a row of one empty text is quoted.
        if (out.size() == lineStart) out += "\"\"";
        out += '\n';
    }
    return out;
}

} // namespace tablec
