#pragma once
// One row of a loaded table, queried by column name. Rows are owned by their table and live
// as long as it; queries never change the row.

#include "table/LPCValue.h"

#include <string>
#include <utility>
#include <vector>

namespace CT {

class ExcelParser;

class ExcelRow {
public:
    // A row of `table` with room for `valueCount` values.
    ExcelRow(const ExcelParser* table, int valueCount);
    ExcelRow(const ExcelRow&) = delete;
    ExcelRow& operator=(const ExcelRow&) = delete;

    // Typed queries: the cell's value when the column exists and holds that kind, else the
    // default (0, "", false, 0.0). A column the table lacks writes "not exist!".
    int QueryInt(const std::string& column) const;
    std::string QueryString(const std::string& column) const;
    bool QueryBool(const std::string& column) const;
    float QueryFloat(const std::string& column) const;

    // The cell read as QueryString, split at `separator` (Util::splitString) and appended to
    // `out` (not cleared first): as integers (atoi), floats (atof) or texts.
    void QueryIntVector(const std::string& column, const std::string& separator,
                        std::vector<int>& out) const;
    void QueryFloatVector(const std::string& column, const std::string& separator,
                          std::vector<float>& out) const;
    void QueryStringVector(const std::string& column, const std::string& separator,
                           std::vector<std::string>& out) const;

    // Whether the table has a column of that name.
    bool Contains(const std::string& column) const;
    // The next row that repeats this row's key, or null.
    const ExcelRow* GetNext() const { return next_; }

    // The row's own keys: -1 and "" unless this row is the first with its key.
    int GetIntKey() const { return intKey_; }
    const std::string& GetStrKey() const { return strKey_; }
    // The values in column order; a column of a type code the reader does not know has none.
    const std::vector<LPCValue>& Values() const { return values_; }
    // The value of column i; null outside the columns, for a column of unknown type code, or
    // for a row that is still being filled.
    const LPCValue* GetValue(int column) const;

    // Used by the loader.
    void Add(LPCValue value) { values_.push_back(std::move(value)); }
    void SetNext(ExcelRow* row) { next_ = row; }
    ExcelRow* GetNextMutable() const { return next_; }
    void SetIntKey(int key) { intKey_ = key; }
    void SetStrKey(std::string key) { strKey_ = std::move(key); }

private:
    // The cell of a column, or null (with the message when the table lacks the column).
    const LPCValue* cell(const std::string& column) const;

    const ExcelParser* table_;
    std::vector<LPCValue> values_;
    ExcelRow* next_ = nullptr;
    int intKey_ = -1;
    std::string strKey_;
};

} // namespace CT
