#include "data/SkillBaseData.h"

#include "data/FixedText.h"
#include "table/ExcelParser.h"

bool SkillBaseData::loadFromFile(const std::string& name) { return loadFromTable(CT::ExcelParser::Get(name)); }

bool SkillBaseData::loadFromTable(const CT::ExcelParser* table) {
    if (table == nullptr) return false;
    const int count = table->RowCount();
    if (count <= 0) return false;
    records_.assign(static_cast<std::size_t>(count), _SkillProperty{});
    idIndex_.clear();
    for (int i = 0; i < count; ++i) {
        const CT::ExcelRow& row = *table->GetRow(i);
        _SkillProperty& record = records_[static_cast<std::size_t>(i)];
        record.ID = static_cast<uint8_t>(row.QueryInt("ID"));
        copyToFixedField(record.name, sizeof record.name, row.QueryString("name"));
        record.energy = row.QueryInt("energy");
        record.coin = row.QueryInt("coin");
        idIndex_.emplace(record.ID, &record); // a repeated ID keeps its first record
    }
    return true;
}

const _SkillProperty* SkillBaseData::getSkillPropertyById(uint8_t id) const {
    const auto it = idIndex_.find(id);
    return it != idIndex_.end() ? it->second : nullptr;
}

const _SkillProperty* SkillBaseData::getProperty(int index) const {
    if (index < 0 || index >= getCount()) return nullptr;
    return &records_[static_cast<std::size_t>(index)];
}
