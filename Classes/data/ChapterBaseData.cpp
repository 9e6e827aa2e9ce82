#include "data/ChapterBaseData.h"

#include "table/ExcelParser.h"

const char* const ChapterBaseData::CHAPTER_BRICK_TYPES[BRICK_TYPE_COUNT] = {
    "coin", "random", "bomb", "vertical", "horizontal", "ice", "life", "white", "multicolor",
};

bool ChapterBaseData::loadFromFile(const std::string& name) { return loadFromTable(CT::ExcelParser::Get(name)); }

bool ChapterBaseData::loadFromTable(const CT::ExcelParser* table) {
    if (table == nullptr) return false;
    const int count = table->RowCount();
    if (count <= 0) return false;
    records_.clear();
    levelIndex_.clear();
    records_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const CT::ExcelRow& row = *table->GetRow(i);
        _ChapterProperty& record = records_[static_cast<std::size_t>(i)];
        record.level = static_cast<uint32_t>(row.QueryInt("level"));
        record.brickInfos.reserve(BRICK_TYPE_COUNT);
        for (int j = 0; j < BRICK_TYPE_COUNT; ++j)
            record.brickInfos.push_back(_BrickInfo{j, row.QueryInt(CHAPTER_BRICK_TYPES[j])});
        record.colorCount = static_cast<uint8_t>(row.QueryInt("colorcount"));
        record.fallSpeed = static_cast<uint16_t>(row.QueryInt("fallspeed"));
        levelIndex_.emplace(record.level, &record); // a repeated level keeps its first record
    }
    return true;
}

const _ChapterProperty* ChapterBaseData::getChapterPropertyByScore(uint32_t level) const {
    // The greatest stage level not above `level`.
    auto it = levelIndex_.upper_bound(level);
    if (it == levelIndex_.begin()) return nullptr;
    return std::prev(it)->second;
}

const _ChapterProperty* ChapterBaseData::getProperty(int index) const {
    if (index < 0 || index >= getCount()) return nullptr;
    return &records_[static_cast<std::size_t>(index)];
}
