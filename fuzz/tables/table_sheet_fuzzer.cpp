// Feeds arbitrary text to the table tool as a designer's sheet. A sheet the tool accepts must
// compile into a file the reader loads with every row, and dump back to a sheet that compiles
// into the same bytes.

#include "tablec/Csv.h"
#include "tablec/Sheet.h"

#include "table/ExcelParser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

bool compile(std::string_view text, std::vector<unsigned char>& bytes, std::size_t& rows) {
    std::vector<tablec::CsvRecord> records;
    tablec::Diagnostic csvError;
    if (!tablec::parseCsv(text, records, csvError)) return false;
    tablec::Sheet sheet;
    std::vector<tablec::Diagnostic> errors;
    if (!tablec::readSheet(records, sheet, errors)) {
        if (errors.empty()) __builtin_trap(); // refused without saying why
        return false;
    }
    bytes = tablec::encodeSheet(sheet);
    rows = sheet.rows.size();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<unsigned char> bytes;
    std::size_t rows = 0;
    if (!compile(text, bytes, rows)) return 0;
    const auto table = CT::ExcelParser::Parse("sheet", bytes.data(), bytes.size());
    if (!table || table->RowCount() != static_cast<int>(rows)) __builtin_trap();
    const std::string csv = tablec::writeSheetCsv(tablec::sheetFromTable(*table));
    std::vector<unsigned char> again;
    std::size_t rowsAgain = 0;
    if (!compile(csv, again, rowsAgain) || again != bytes) __builtin_trap();
    return 0;
}
