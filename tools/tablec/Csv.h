#pragma once
// CSV as the designers' spreadsheets save it (RFC 4180): comma-separated fields, fields in
// double quotes may hold commas, quotes (doubled) and line breaks; CRLF or LF line ends; a
// UTF-8 byte-order mark at the start is skipped. Every field keeps where it started, so the
// table tool can point at the cell a problem is in.

#include <string>
#include <string_view>
#include <vector>

namespace tablec {

struct CsvField {
    std::string text;
    int line = 0;   // 1-based line where the field starts
    int column = 0; // 1-based character (not byte) position in that line
};

using CsvRecord = std::vector<CsvField>;

// A problem in an input file, at a position.
struct Diagnostic {
    int line = 0;
    int column = 0;
    std::string reason;
};

// Splits the text into records of fields. Empty lines are skipped. False with `error` set when
// a quoted field is not closed or a closing quote is followed by something other than a
// comma or a line end.
bool parseCsv(std::string_view text, std::vector<CsvRecord>& records, Diagnostic& error);

// The field as CSV: quoted (inner quotes doubled) only when it holds a comma, a quote or a line
// break, or starts with the byte-order mark.
std::string formatCsvField(const std::string& text);

} // namespace tablec
