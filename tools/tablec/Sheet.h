#pragma once
// One table as the designers write it: a CSV sheet whose first row names the columns with
// their types and marks the keys, then one row per record.
//
// Header cells are "name:type" with the type one of
//   int (32-bit), int16, uint8, string, bool, float
// and a key mark after the type: "*" for the key column, "**" for the second key column
// ("level:int*", "ERROR_ID:string*"). Every table has a key; a second key must be of another
// type. Cells: integers in decimal within their type's range, floats in decimal notation,
// bools as true, false, 1 or 0, strings as they stand.

#include "tablec/Csv.h"

#include "table/LPCValue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace CT {
class ExcelParser;
}

namespace tablec {

struct SheetColumn {
    std::string name;
    uint8_t typeCode = 0;
};

struct Sheet {
    static constexpr int NO_SECOND_KEY = 20000;
    std::vector<SheetColumn> columns;
    int keyColumn = -1;
    int secondKeyColumn = NO_SECOND_KEY;
    std::vector<std::vector<CT::LPCValue>> rows;
};

// Reads the header and the cells. Appends every problem found to `errors` (it keeps going to
// report as many as it can); the sheet is usable only when none was found.
bool readSheet(const std::vector<CsvRecord>& records, Sheet& sheet,
               std::vector<Diagnostic>& errors);

// The table file of the sheet. Row counts beyond the 16-bit header field are written as its
// maximum; the reader takes the field as a hint only.
std::vector<unsigned char> encodeSheet(const Sheet& sheet);

// The table file's content as a sheet, for dumping any table file back to CSV.
Sheet sheetFromTable(const CT::ExcelParser& table);

// The sheet as CSV text (LF line ends, a final line end), in the form readSheet reads.
std::string writeSheetCsv(const Sheet& sheet);

// The header cell's type name of a type code, or "code<n>" for a code the reader does not know.
std::string typeName(uint8_t typeCode);

} // namespace tablec
