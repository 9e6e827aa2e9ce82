/*
 * Loads the stage table into records and an index by level, then answers lookups by level or by
 * position. Both load functions end in loadFromTable(), which must have run before a lookup can
 * find anything.
 */
#include "data/ChapterBaseData.h"

#include "data/RecordLoading.h"

// These are the table's column names, and each position is the type number stored in _BrickInfo,
// so reordering them renumbers the types.
const char* const ChapterBaseData::CHAPTER_BRICK_TYPES[BRICK_TYPE_COUNT] = {
    "coin",
    "random",
    "bomb",
    "vertical",
    "horizontal",
    "ice",
    "life",
    "white",
    "multicolor",
};

bool ChapterBaseData::loadFromFile(const std::string& name) {
    return loadFromTable(CT::ExcelParser::Get(name));
}

bool ChapterBaseData::loadFromTable(const CT::ExcelParser* table) {
    const auto fill = [](const CT::ExcelRow& row, _ChapterProperty& record) {
        record.level = static_cast<uint32_t>(row.QueryInt("level"));
        record.brickInfos.reserve(BRICK_TYPE_COUNT);
        for (int j = 0; j < BRICK_TYPE_COUNT; ++j)
            record.brickInfos.push_back(_BrickInfo{j, row.QueryInt(CHAPTER_BRICK_TYPES[j])});
        // Narrowing casts: the table must keep colour counts within 0 to 255 and fall speeds
        // within 0 to 65535.
        record.colorCount = static_cast<uint8_t>(row.QueryInt("colorcount"));
        record.fallSpeed = static_cast<uint16_t>(row.QueryInt("fallspeed"));
    };
    return loadRecords(table, records_, levelIndex_, fill,
                       [](const _ChapterProperty& r) { return r.level; });
}

const _ChapterProperty* ChapterBaseData::getChapterPropertyByScore(uint32_t level) const {
    // The greatest stage level not above `level`.
    auto it = levelIndex_.upper_bound(level);
    // With stages at 1, 10 and 20, level 15 finds 20 and steps back to 10. Level 0 finds the first
    // entry and has nothing before it, so it gives null, as does an empty index.
    if (it == levelIndex_.begin()) return nullptr;
    return std::prev(it)->second;
}

const _ChapterProperty* ChapterBaseData::getProperty(int index) const {
    return recordAt(records_, index);
}
