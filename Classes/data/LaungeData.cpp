#include "data/LaungeData.h"

#include "data/FixedText.h"
#include "table/ExcelParser.h"

#include "engine/core/Log.h"

bool LaungeData::loadFromFile(const std::string& name) { return loadFromTable(CT::ExcelParser::Get(name)); }

bool LaungeData::loadFromTable(const CT::ExcelParser* table) {
    if (table == nullptr) return false;
    const int count = table->RowCount();
    if (count <= 0) return false;
    records_.assign(static_cast<std::size_t>(count), _LaungeProperty{});
    idIndex_.clear();
    for (int i = 0; i < count; ++i) {
        const CT::ExcelRow& row = *table->GetRow(i);
        _LaungeProperty& record = records_[static_cast<std::size_t>(i)];
        copyToFixedField(record.ERROR_ID, sizeof record.ERROR_ID, row.QueryString("ERROR_ID"));
        record.Code = row.QueryInt("Code");
        copyToFixedField(record.str, sizeof record.str, row.QueryString("str"));
        idIndex_.emplace(record.ERROR_ID, &record); // a repeated identifier keeps its first record
    }
    return true;
}

const _LaungeProperty* LaungeData::getProperty(int index) const {
    ENGINE_ASSERT(index >= 0 && index < getCount(), "message index outside the message table");
    if (index < 0 || index >= getCount()) return nullptr;
    return &records_[static_cast<std::size_t>(index)];
}

const _LaungeProperty* LaungeData::getPropertyById(const std::string& id) const {
    const auto it = idIndex_.find(id);
    return it != idIndex_.end() ? it->second : nullptr;
}
