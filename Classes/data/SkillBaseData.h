#pragma once
// The skill table ("skill"): name, energy cost and coin price of each skill, by skill type
// number (1 to 8). Loaded once at start-up, read-only after.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace CT {
class ExcelParser;
}

// One skill: one row of "skill".
struct _SkillProperty {
    // The skill's type number (the low 8 bits of the table's value).
    uint8_t ID = 0;
    // The skill's name, zero-filled; a longer text is cut to 23 bytes at a character boundary,
    // so the field always ends with a zero byte.
    char name[24] = {};
    // Energy needed to fire the skill once.
    int32_t energy = 0;
    // Price of the skill in coins.
    int32_t coin = 0;
};

class SkillBaseData {
public:
    // The skills are numbered FIRST_SKILL to SKILL_COUNT, one row each: the skill table, the
    // player's owned skills, the shop's carousel and the skill rules all count them from here.
    static constexpr int FIRST_SKILL = 1;
    static constexpr int SKILL_COUNT = 8;

    SkillBaseData() = default;
    virtual ~SkillBaseData() = default;
    SkillBaseData(const SkillBaseData&) = delete;
    SkillBaseData& operator=(const SkillBaseData&) = delete;

    // Reads the table of that name through the table cache and keeps one record per row.
    // True when the table was read and had at least one row.
    bool loadFromFile(const std::string& name);
    // The same from a table already in hand (tests and tools).
    bool loadFromTable(const CT::ExcelParser* table);

    // The record of that skill number, or null. A number that two rows share finds the first.
    const _SkillProperty* getSkillPropertyById(uint8_t id) const;

    // Number of records, and record i in file order (null outside 0..count-1).
    int getCount() const { return static_cast<int>(records_.size()); }
    const _SkillProperty* getProperty(int index) const;

private:
    std::vector<_SkillProperty> records_;
    std::map<uint8_t, const _SkillProperty*> idIndex_;
};
