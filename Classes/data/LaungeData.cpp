/*
 * Turns message rows into fixed-size records and finds them by position or identifier. The index
 * holds pointers into records_, so pointers handed out earlier must not be used after a reload.
 */
#include "data/LaungeData.h"

#include "data/FixedText.h"
#include "data/RecordLoading.h"

#include "engine/base/Log.h"

bool LaungeData::loadFromFile(const std::string& name) {
    return loadFromTable(CT::ExcelParser::Get(name));
}

bool LaungeData::loadFromTable(const CT::ExcelParser* table) {
    const auto fill = [](const CT::ExcelRow& row, _LaungeProperty& record) {
        copyToFixedField(record.ERROR_ID, sizeof record.ERROR_ID, row.QueryString("ERROR_ID"));
        record.Code = row.QueryInt("Code");
        copyToFixedField(record.str, sizeof record.str, row.QueryString("str"));
    };
    // The key comes from the stored field, so identifiers that are equal after the cut share one
    // key.
    return loadRecords(table, records_, idIndex_, fill,
                       [](const _LaungeProperty& r) { return std::string(r.ERROR_ID); });
}

const _LaungeProperty* LaungeData::getProperty(int index) const {
    ENGINE_ASSERT(index >= 0 && index < getCount(), "message index outside the message table");
    return recordAt(records_, index);
}

const _LaungeProperty* LaungeData::getPropertyById(const std::string& id) const {
    // Keys hold at most 23 bytes, so pass the identifier as stored.
    const auto it = idIndex_.find(id);
    return it != idIndex_.end() ? it->second : nullptr;
}
