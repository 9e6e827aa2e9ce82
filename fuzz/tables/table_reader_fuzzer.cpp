// Feeds arbitrary bytes to the table reader as a table file, queries everything it loaded,
// turns it into the game's records, and checks that a table the tool can dump and recompile
// dumps the same way again.

#include "tablec/Csv.h"
#include "tablec/Sheet.h"

#include "data/ChapterBaseData.h"
#include "data/LaungeData.h"
#include "data/NameBaseData.h"
#include "data/SkillBaseData.h"
#include "table/ExcelParser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void queryEverything(const CT::ExcelParser& table) {
    // Unsigned, so that summing whatever the file holds can never overflow; floats are only
    // compared, since any value (NaN, huge) may come out of a damaged file.
    volatile unsigned long long sink = 0;
    for (const auto& row : table.Rows()) {
        for (const auto& [name, index] : table.Columns()) {
            const float real = row->QueryFloat(name);
            sink = sink + static_cast<unsigned long long>(row->QueryInt(name)) + (real > 0.0f) +
                   row->QueryBool(name) + row->QueryString(name).size() +
                   static_cast<unsigned long long>(index);
            std::vector<int> ints;
            row->QueryIntVector(name, ",", ints);
            std::vector<std::string> texts;
            row->QueryStringVector(name, ";;", texts);
        }
        row->QueryInt("no such column");
        int steps = 0;
        for (const CT::ExcelRow* next = row->GetNext(); next != nullptr && steps < 100000;
             next = next->GetNext())
            ++steps;
        if (steps >= 100000) __builtin_trap(); // a chain that never ends
        table.FindByKeyInt(row->GetIntKey());
        table.FindByKeyStr(row->GetStrKey());
    }
    table.GetRow(-1);
    table.GetRow(table.RowCount());
}

void loadRecords(const CT::ExcelParser& table) {
    ChapterBaseData stages;
    stages.loadFromTable(&table);
    for (uint32_t level : {0u, 1u, 1001u, 0xFFFFFFFFu})
        stages.getChapterPropertyByScore(level);
    SkillBaseData skills;
    skills.loadFromTable(&table);
    skills.getSkillPropertyById(1);
    LaungeData messages;
    messages.loadFromTable(&table);
    messages.getPropertyById("NET_UNAVAILABLE");
    NameBaseData names;
    names.loadFromTable(&table);
    names.getRandomName();
}

// A dump that compiles again must dump to the same text.
void checkDumpIsStable(const CT::ExcelParser& table) {
    const std::string csv = tablec::writeSheetCsv(tablec::sheetFromTable(table));
    std::vector<tablec::CsvRecord> records;
    tablec::Diagnostic csvError;
    if (!tablec::parseCsv(csv, records, csvError))
        __builtin_trap(); // the tool writes CSV it cannot read
    tablec::Sheet sheet;
    std::vector<tablec::Diagnostic> errors;
    if (!tablec::readSheet(records, sheet, errors)) return; // e.g. unknown codes or repeated names
    const std::vector<unsigned char> bytes = tablec::encodeSheet(sheet);
    const auto again = CT::ExcelParser::Parse(table.GetName(), bytes.data(), bytes.size());
    if (!again || tablec::writeSheetCsv(tablec::sheetFromTable(*again)) != csv) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto table = CT::ExcelParser::Parse("fuzz", data, size);
    if (!table) return 0;
    queryEverything(*table);
    loadRecords(*table);
    checkDumpIsStable(*table);
    return 0;
}
