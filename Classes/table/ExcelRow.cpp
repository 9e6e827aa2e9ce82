/*
 * Answers typed queries on one row by column name. A query resolves the name to a column index
 * through the owning table, maps that index to a position among the stored values, and checks the
 * value's kind before reading it; a miss at any of these steps ends in a default. The list queries
 * build on the string query and split its text.
 */
#include "table/ExcelRow.h"

#include "table/ExcelParser.h"
#include "table/Util.h"

#include <cstdlib>

namespace CT {

// Only reserves room; values_ stays empty until Add fills it. The test keeps a negative count from
// turning into a huge size_t.
ExcelRow::ExcelRow(const ExcelParser* table, int valueCount) : table_(table) {
    if (valueCount > 0) values_.reserve(static_cast<std::size_t>(valueCount));
}

const LPCValue* ExcelRow::GetValue(int column) const {
    // Columns that store nothing shift the later values down: with type codes 1, 9, 2 the slots
    // are 0, -1, 1. Without a table the column number itself is the slot.
    const int slot = table_ != nullptr ? table_->ValueSlot(column) : column;
    if (slot < 0 || slot >= static_cast<int>(values_.size())) return nullptr;
    return &values_[static_cast<std::size_t>(slot)];
}

const LPCValue* ExcelRow::cell(const std::string& column) const {
    const int index = table_ != nullptr ? table_->ColumnIndex(column) : -1;
    if (index < 0) {
        const char* tableName = table_ != nullptr ? table_->GetName().c_str() : "";
        // A negative integer key counts as unset, so the text key is printed instead.
        if (intKey_ >= 0)
            Util::log("QueryInt [%s] [%d] [%s]: not exist!", tableName, intKey_, column.c_str());
        else
            Util::log("QueryInt [%s] [%s] [%s]: not exist!", tableName, strKey_.c_str(),
                      column.c_str());
        return nullptr;
    }
    return GetValue(index);
}

int ExcelRow::QueryInt(const std::string& column) const {
    const LPCValue* value = cell(column);
    // Kinds are not converted: a float cell holding 2.5 reads as 0 here, and without a message.
    return value != nullptr && value->IsInt() ? value->AsInt() : 0;
}

std::string ExcelRow::QueryString(const std::string& column) const {
    const LPCValue* value = cell(column);
    return value != nullptr && value->IsString() ? value->AsString() : std::string();
}

bool ExcelRow::QueryBool(const std::string& column) const {
    const LPCValue* value = cell(column);
    return value != nullptr && value->IsBool() ? value->AsBool() : false;
}

float ExcelRow::QueryFloat(const std::string& column) const {
    const LPCValue* value = cell(column);
    return value != nullptr && value->IsFloat() ? value->AsFloat() : 0.0f;
}

void ExcelRow::QueryIntVector(const std::string& column, const std::string& separator,
                              std::vector<int>& out) const {
    const std::string text = QueryString(column);
    if (text.empty()) return;
    std::vector<std::string> pieces;
    Util::splitString(text, separator, pieces);
    // A piece that does not start with a number becomes 0: "4,x,6" split at "," appends 4, 0, 6.
    for (const std::string& piece : pieces)
        out.push_back(std::atoi(piece.c_str()));
}

void ExcelRow::QueryFloatVector(const std::string& column, const std::string& separator,
                                std::vector<float>& out) const {
    const std::string text = QueryString(column);
    if (text.empty()) return;
    std::vector<std::string> pieces;
    Util::splitString(text, separator, pieces);
    for (const std::string& piece : pieces)
        out.push_back(static_cast<float>(std::atof(piece.c_str())));
}

void ExcelRow::QueryStringVector(const std::string& column, const std::string& separator,
                                 std::vector<std::string>& out) const {
    const std::string text = QueryString(column);
    if (text.empty()) return;
    Util::splitString(text, separator, out);
}

bool ExcelRow::Contains(const std::string& column) const {
    // Logs nothing, unlike the queries, so it can probe for an optional column.
    return table_ != nullptr && table_->ColumnIndex(column) >= 0;
}

} // namespace CT
