#pragma once
// The stage table ("leveldata"): for each level threshold, the special-cell weights, the number
// of brick colours in play and the sinking speed. Loaded once at start-up, read-only after.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace CT {
class ExcelParser;
}

// One special cell's setting at one stage.
struct _BrickInfo {
    // Index 0 to 8 of the column in ChapterBaseData::CHAPTER_BRICK_TYPES. The grid uses it
    // directly as the cell type of the weighted cell.
    int32_t type = 0;
    // The stage's weight for that cell in ten-thousandths; 0 means the cell never appears.
    int32_t value = 0;
};

// One stage: one row of "leveldata".
struct _ChapterProperty {
    // First level number at which this stage applies.
    uint32_t level = 0;
    // The nine special-cell weights, in CHAPTER_BRICK_TYPES order (brickInfos[j].type == j).
    std::vector<_BrickInfo> brickInfos;
    // Number of brick colours in play, 1 to 8 (the low 8 bits of the table's value).
    uint8_t colorCount = 0;
    // Sinking speed of the grid in points per second (the low 16 bits of the table's value).
    uint16_t fallSpeed = 0;
};

class ChapterBaseData {
public:
    // Number of special-cell columns, and their names in type-index order.
    static constexpr int BRICK_TYPE_COUNT = 9;
    static const char* const CHAPTER_BRICK_TYPES[BRICK_TYPE_COUNT];

    ChapterBaseData() = default;
    virtual ~ChapterBaseData() = default;
    ChapterBaseData(const ChapterBaseData&) = delete;
    ChapterBaseData& operator=(const ChapterBaseData&) = delete;

    // Reads the table of that name through the table cache and keeps one record per row.
    // True when the table was read and had at least one row.
    bool loadFromFile(const std::string& name);
    // The same from a table already in hand (tests and tools).
    bool loadFromTable(const CT::ExcelParser* table);

    // The stage for a level number: the record with the greatest level not above `level`
    // (compared unsigned), or null when every stage starts above it. A level that two rows
    // share finds the first of them. The record lives as long as this table.
    const _ChapterProperty* getChapterPropertyByScore(uint32_t level) const;

    // Number of records, and record i in file order (null outside 0..count-1).
    int getCount() const { return static_cast<int>(records_.size()); }
    const _ChapterProperty* getProperty(int index) const;

private:
    std::vector<_ChapterProperty> records_;
    std::map<uint32_t, const _ChapterProperty*> levelIndex_;
};
