/*
 * Loads skill rows into records and finds them by skill number or file position. The index points
 * into records_, so a reload ends the use of pointers handed out before.
 */
#include "data/SkillBaseData.h"

#include "data/FixedText.h"
#include "data/RecordLoading.h"

bool SkillBaseData::loadFromFile(const std::string& name) {
    return loadFromTable(CT::ExcelParser::Get(name));
}

bool SkillBaseData::loadFromTable(const CT::ExcelParser* table) {
    const auto fill = [](const CT::ExcelRow& row, _SkillProperty& record) {
        // Only the low 8 bits survive: 257 is stored as 1 and, if skill 1 came earlier, is not
        // reachable by number.
        record.ID = static_cast<uint8_t>(row.QueryInt("ID"));
        copyToFixedField(record.name, sizeof record.name, row.QueryString("name"));
        record.energy = row.QueryInt("energy");
        record.coin = row.QueryInt("coin");
    };
    return loadRecords(table, records_, idIndex_, fill,
                       [](const _SkillProperty& r) { return r.ID; });
}

const _SkillProperty* SkillBaseData::getSkillPropertyById(uint8_t id) const {
    const auto it = idIndex_.find(id);
    return it != idIndex_.end() ? it->second : nullptr;
}

const _SkillProperty* SkillBaseData::getProperty(int index) const {
    return recordAt(records_, index);
}
