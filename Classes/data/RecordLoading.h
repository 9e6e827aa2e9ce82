#pragma once
// The loading pattern the stage, skill and message tables share: one zero-filled record per row
// of the table in file order, indexed by a key; a key that repeats keeps its first record.

#include "table/ExcelParser.h"

#include <map>
#include <vector>

// Replaces `records` and `index` with the rows of `table`. `fill(row, record)` copies one row;
// `keyOf(record)` gives the record's key. False (nothing changed) without a table or rows.
template <class Record, class Key, class Fill, class KeyOf>
bool loadRecords(const CT::ExcelParser* table, std::vector<Record>& records,
                 std::map<Key, const Record*>& index, Fill fill, KeyOf keyOf) {
    if (table == nullptr || table->RowCount() <= 0) return false;
    // Sized once: the index points into the records.
    records.assign(static_cast<std::size_t>(table->RowCount()), Record{});
    index.clear();
    for (std::size_t i = 0; i < records.size(); ++i) {
        fill(*table->GetRow(static_cast<int>(i)), records[i]);
        index.emplace(keyOf(records[i]), &records[i]);
    }
    return true;
}

// Record i of a table's records, or null outside them.
template <class Record> const Record* recordAt(const std::vector<Record>& records, int index) {
    if (index < 0 || index >= static_cast<int>(records.size())) return nullptr;
    return &records[static_cast<std::size_t>(index)];
}
