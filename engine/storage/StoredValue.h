#pragma once
// One entry of the persistent key-value store as it is held in memory and on disk, and the
// rules for reading an entry back as a type other than the one it was written as.
//
// Reading across types (the reader's default is returned whenever no sensible value exists):
//   as bool:    a bool as is; an int or float is true when not zero; a string is true for
//               "true" or "1", false for "false" or "0", otherwise the default.
//   as int:     an int as is; a bool is 1 or 0; a float is truncated towards zero when it
//               fits an int (else the default); a string holding only a decimal integer
//               that fits an int is that integer (surrounding blanks allowed), else the
//               default.
//   as float:   a float as is; a bool is 1 or 0; an int is converted; a string holding only
//               a finite decimal number is that number, else the default.
//   as string:  a string as is; a bool is "true" or "false"; an int is its decimal text; a
//               float is its shortest text that reads back as the same float ("0.5", "1e+20").

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// The kind number written beside each value in the store file. The numbers are part of the
// file format: never reuse or renumber them.
enum class StoredKind : int {
    Bool = 0,
    Integer = 1,
    Float = 2,
    String = 3,
};

// A value as written by one of the store's set functions; the alternative tells its kind.
using StoredValue = std::variant<bool, int, float, std::string>;

StoredKind kindOf(const StoredValue& value);

bool storedAsBool(const StoredValue& value, bool defaultValue);
int storedAsInteger(const StoredValue& value, int defaultValue);
float storedAsFloat(const StoredValue& value, float defaultValue);
std::string storedAsString(const StoredValue& value);

} // namespace engine
