#pragma once
// One loaded configuration table, and the process-wide cache of loaded tables by name.
//
// A table file holds one sheet, little-endian, no padding:
//   int32 version (must be 1), int16 row-count hint, int16 column count C,
//   int16 key column, int16 second key column (20000: none),
//   C column descriptors (name as a string value, then a uint8 type code),
//   rows up to the end of the data, each C values in column order.
// Values by type code: 1 int32, 2 string (int32 length N, N bytes, cut at a zero byte),
// 3 bool (1 byte), 4 float32, 5 int16, 6 uint8. Keys are of code 1, 5, 6 (integer) or 2.
//
// Tables load on the first Get, stay cached for the process and are immutable; callers keep
// plain pointers and never free them. Main thread only.
//
// A column of a type code outside 1 to 6 takes no bytes and stores no value; its queries give
// the defaults and the other columns are unaffected.
//
// Damaged files never make the reader touch memory outside its buffers: a header or column
// descriptor cut off by the end, a negative column count, a column name of impossible length
// or a key column outside the columns reject the file; in the rows, a value cut off by the
// end or a string of negative or oversized length ends the data there, and the row being
// read is dropped.

#include "table/ExcelRow.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace CT {

class ExcelParser {
public:
    // Type codes of the columns.
    enum TypeCode : uint8_t {
        TYPE_INT32 = 1,
        TYPE_STRING = 2,
        TYPE_BOOL = 3,
        TYPE_FLOAT = 4,
        TYPE_INT16 = 5,
        TYPE_UINT8 = 6,
    };
    // The only file version the reader accepts.
    static constexpr int32_t FILE_VERSION = 1;
    // The second key column's value when the table has no second key.
    static constexpr int NO_SECOND_KEY = 20000;

    // File path of a table: BIN_EXCEL_FOLDER + name + BIN_EXCEL_EXT, joined without separator.
    static std::string BIN_EXCEL_FOLDER;
    static const std::string BIN_EXCEL_EXT;

    static void SetPath(const std::string& folder) { BIN_EXCEL_FOLDER = folder; }
    // The cached table of that name, else loads it; null (nothing cached) on failure.
    static ExcelParser* Get(const std::string& name);
    // Destroys the cached table of that name, if any. Pointers to it become invalid.
    static void Remove(const std::string& name);
    // Remove, then Get.
    static ExcelParser* Reload(const std::string& name);

    // Decodes a whole table file from bytes as Get does, outside the cache (for the table
    // tool, tests and benchmarks). Null on failure, with the reader's message where there is one.
    static std::unique_ptr<ExcelParser> Parse(const std::string& name, const unsigned char* data,
                                              std::size_t length);

    ~ExcelParser();
    ExcelParser(const ExcelParser&) = delete;
    ExcelParser& operator=(const ExcelParser&) = delete;

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // Row i in file order; null outside 0..RowCount()-1.
    const ExcelRow* GetRow(int index) const;
    // First row with that key; null when none has it or the table has no index of that kind.
    const ExcelRow* FindByKeyInt(int key) const;
    const ExcelRow* FindByKeyStr(const std::string& key) const;

    const std::map<std::string, int>& Columns() const { return columns_; }
    const std::vector<std::unique_ptr<ExcelRow>>& Rows() const { return rows_; }
    const std::string& GetName() const { return name_; }

    // The file's column layout, in column order (for the table tool).
    const std::vector<std::string>& ColumnNames() const { return columnNames_; }
    const std::vector<uint8_t>& ColumnTypes() const { return columnTypes_; }
    int KeyColumn() const { return keyColumn_; }
    int SecondKeyColumn() const { return secondKeyColumn_; }
    bool HasIntIndex() const { return intIndex_ != nullptr; }
    bool HasStrIndex() const { return strIndex_ != nullptr; }

    // Index of a column name, or -1.
    int ColumnIndex(const std::string& column) const;
    // Where column i's value sits among a row's values: -1 for a column of unknown type code
    // (it stores none) and outside the columns.
    int ValueSlot(int column) const {
        return column >= 0 && column < static_cast<int>(valueSlots_.size())
                   ? valueSlots_[static_cast<std::size_t>(column)]
                   : -1;
    }

private:
    explicit ExcelParser(std::string name) : name_(std::move(name)) {}
    class Loader;

    std::string name_;
    std::map<std::string, int> columns_;
    std::vector<std::unique_ptr<ExcelRow>> rows_;
    std::unique_ptr<std::map<int, ExcelRow*>> intIndex_;
    // The first row of each text key, sorted by text; the texts are views into those rows' own
    // values, which live as long as the table.
    struct TextIndexEntry {
        std::string_view text;
        ExcelRow* row;
    };
    std::unique_ptr<std::vector<TextIndexEntry>> strIndex_;

    std::vector<std::string> columnNames_;
    std::vector<uint8_t> columnTypes_;
    std::vector<int> valueSlots_;
    int keyColumn_ = 0;
    int secondKeyColumn_ = NO_SECOND_KEY;

    // The tables Get has loaded, by name; kept in the game state.
    using LoadedTables = std::map<std::string, std::unique_ptr<ExcelParser>>;
};

} // namespace CT
