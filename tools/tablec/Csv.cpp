/*
 * Reads CSV text into records of positioned fields and quotes single fields for writing. parseCsv
 * moves one Cursor over the text: each outer pass reads a record, each inner pass a field. Byte
 * position, line and column change only inside the cursor, so they stay in step. The first problem
 * ends the parse, with the records finished before it left in the output. formatCsvField adds the
 * quoting that parseCsv takes off again.
 */
#include "tablec/Csv.h"

namespace tablec {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isContinuationByte(char c) {
    // UTF-8 bytes of the form 10xxxxxx continue a character. For the two bytes C3 A9 only the
    // first moves the column, so the pair counts as one character.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Walks the text byte by byte, keeping line and character column.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    bool atEnd() const { return pos_ >= text_.size(); }
    // Neither peek nor advance checks bounds; callers test atEnd first.
    char peek() const { return text_[pos_]; }
    int line() const { return line_; }
    int column() const { return column_; }
    void advance() {
        const char c = text_[pos_++];
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else if (!isContinuationByte(c)) {
            ++column_;
        }
    }
    // Whether a line end (LF or CRLF) is next.
    bool atLineEnd() const {
        if (atEnd()) return false;
        if (text_[pos_] == '\n') return true;
        return text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n';
    }
    // Consumes a line end when one is next.
    bool takeLineEnd() {
        if (!atLineEnd()) return false;
        if (text_[pos_] == '\r') ++pos_; // the CR does not count as a character of the line
        advance();
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

} // namespace

bool parseCsv(std::string_view text, std::vector<CsvRecord>& records, Diagnostic& error) {
    // Dropped before the cursor exists, so the first field still starts at column 1.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    Cursor cursor(text);
    while (!cursor.atEnd()) {
        if (cursor.takeLineEnd()) continue; // empty line
        CsvRecord record;
        for (;;) {
            CsvField field;
            // Taken before the opening quote is consumed, so an unclosed field is reported where
            // it starts, not at the end of the text.
            field.line = cursor.line();
            field.column = cursor.column();
            if (!cursor.atEnd() && cursor.peek() == '"') {
                cursor.advance();
                for (;;) {
                    if (cursor.atEnd()) {
                        error = {field.line, field.column, "quoted text is not closed"};
                        return false;
                    }
                    const char c = cursor.peek();
                    cursor.advance();
                    if (c != '"') {
                        field.text += c;
                    } else if (!cursor.atEnd() && cursor.peek() == '"') {
                        field.text += '"';
                        cursor.advance();
                    } else {
                        break;
                    }
                }
                if (!cursor.atEnd() && cursor.peek() != ',' && !cursor.atLineEnd()) {
                    error = {cursor.line(), cursor.column(),
                             "unexpected text after a closing quote"};
                    return false;
                }
            } else {
                while (!cursor.atEnd() && cursor.peek() != ',' && !cursor.atLineEnd()) {
                    field.text += cursor.peek();
                    cursor.advance();
                }
            }
            record.push_back(std::move(field));
            // A comma promises another field even when nothing follows: "a," at the end of the
            // text gives two fields, the second empty.
            if (!cursor.atEnd() && cursor.peek() == ',') {
                cursor.advance();
                continue;
            }
            cursor.takeLineEnd();
            break;
        }
        records.push_back(std::move(record));
    }
    return true;
}

std::string formatCsvField(const std::string& text) {
    // A lone CR needs quotes too: unquoted at the end of a row, it would join the LF after it and
    // be read as a CRLF line end.
    const bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
                       text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0;
    if (!quote) return text;
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

} // namespace tablec
