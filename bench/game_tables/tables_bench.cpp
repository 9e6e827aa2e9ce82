// Start-up cost of the configuration tables, and raw decoding speed of the table reader.

#include "tablec/Sheet.h"

#include "manager/GameDataManager.h"
#include "table/ExcelParser.h"
#include "table/PlatformFuncImpl.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Start-up as the game does it: every table read from its file in Resources/data and turned
// into records.
void BM_LoadAllTablesAtStartUp(benchmark::State& state) {
    CT::PlatformFuncImpl::install();
    CT::ExcelParser::SetPath("data/");
    const char* const names[] = {"errorcode_en", "leveldata", "skill", "name"};
    for (auto _ : state) {
        for (const char* name : names)
            CT::ExcelParser::Remove(name);
        GameDataManager::destroyInstance();
        GameDataManager* data = GameDataManager::getInstance();
        data->loadLocalLanguage("en");
        data->parseConfigData();
        if (data->getSkillBaseData()->getCount() == 0 ||
            data->getChapterBaseData()->getCount() == 0) {
            state.SkipWithError("shipped tables missing: build game_resources first");
            break;
        }
        benchmark::DoNotOptimize(data->getChapterBaseData()->getChapterPropertyByScore(1));
    }
}
BENCHMARK(BM_LoadAllTablesAtStartUp)->Unit(benchmark::kMicrosecond);

// A table in the shape of the game's tables: an integer key, small integers, a flag, a float
// and two texts; with `textKey` the first text is a second key, as in the message tables.
std::vector<unsigned char> syntheticTable(int rows, bool textKey) {
    tablec::Sheet sheet;
    sheet.columns = {{"id", CT::ExcelParser::TYPE_INT32}, {"level", CT::ExcelParser::TYPE_INT16}, {"count", CT::ExcelParser::TYPE_UINT8}, {"flag", CT::ExcelParser::TYPE_BOOL}, {"speed", CT::ExcelParser::TYPE_FLOAT}, {"name", CT::ExcelParser::TYPE_STRING}, {"text", CT::ExcelParser::TYPE_STRING}};
    sheet.keyColumn = 0;
    sheet.secondKeyColumn = textKey ? 5 : tablec::Sheet::NO_SECOND_KEY;
    for (int i = 0; i < rows; ++i) {
        sheet.rows.push_back({CT::LPCValue::Create(i), CT::LPCValue::Create(i % 30000),
                              CT::LPCValue::Create(i % 256), CT::LPCValue::Create(i % 2 == 0),
                              CT::LPCValue::Create(static_cast<float>(i) * 0.5f),
                              CT::LPCValue::Create("ROW_NAME_" + std::to_string(i)),
                              CT::LPCValue::Create("A message text of some forty bytes " +
                                                   std::to_string(i % 1000))});
    }
    return tablec::encodeSheet(sheet);
}

void BM_DecodeSyntheticTable(benchmark::State& state) {
    const std::vector<unsigned char> bytes =
        syntheticTable(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        auto table = CT::ExcelParser::Parse("synthetic", bytes.data(), bytes.size());
        benchmark::DoNotOptimize(table.get());
        // Freeing the table is not decoding: it happens outside the measured time.
        state.PauseTiming();
        const bool loaded = table && table->RowCount() == state.range(0);
        table.reset();
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("synthetic table did not load");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
// Arguments: rows, and whether a text column is a second key.
BENCHMARK(BM_DecodeSyntheticTable)
    ->ArgNames({"rows", "text_key"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
