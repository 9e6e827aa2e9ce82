#pragma once
// XML property lists (`<plist version="1.0">`): the sprite atlases and particle files of the
// game. The parser turns the text into a small value tree; readers then pick the keys they know.
//
// Usage: `PlistValue root = loadPlistFile("plist/atlas_0.plist");` then
// `root["frames"].asDict()` or `root.find("metadata")`. Every accessor is total: a missing key or
// a value of another type yields a shared empty value or the given default, never a crash, so a
// reader of outside files needs no checks beyond the defaults it chooses.
//
// The parser accepts `dict`, `array`, `key`, `string`, `integer`, `real`, `true`, `false`,
// `data` (kept as its Base64 text without white space) and `date` (kept as text), the XML declaration, comments, a DOCTYPE
// (skipped, its entities never expanded), CDATA and the five named and the numeric character
// references. Anything else is an error: the whole document then loads as nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PlistEntry;

class PlistValue {
public:
    enum class Type { None,
                      Bool,
                      Integer,
                      Real,
                      String,
                      Data,
                      Date,
                      Array,
                      Dict };
    using Array = std::vector<PlistValue>;
    // Dictionary entries in document order. When a key repeats, lookups see the last one.
    using Dict = std::vector<PlistEntry>;

    PlistValue() = default;
    static PlistValue makeBool(bool value);
    static PlistValue makeInteger(int64_t value);
    static PlistValue makeReal(double value);
    static PlistValue makeString(std::string value, Type type = Type::String);
    static PlistValue makeArray(Array items);
    static PlistValue makeDict(Dict entries);

    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::None; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }

    // Bool: true/false as stored; numbers: non-zero; strings: "true", "yes" or a non-zero
    // number. Anything else: the default.
    bool asBool(bool fallback = false) const;
    // Numbers convert between integer and real (reals are truncated towards zero and clamped);
    // strings are read as numbers when the whole text is one. Anything else: the default.
    int64_t asInt(int64_t fallback = 0) const;
    double asDouble(double fallback = 0.0) const;
    float asFloat(float fallback = 0.0f) const { return static_cast<float>(asDouble(fallback)); }
    // The text of a string, a date or data (Base64); empty for the other types.
    const std::string& asString() const;
    // The items of an array; an empty array for the other types.
    const Array& asArray() const;
    // The entries of a dictionary; an empty one for the other types.
    const Dict& asDict() const;

    // The value under the key of a dictionary, or null when absent or not a dictionary.
    const PlistValue* find(std::string_view key) const;
    // Like find, but an empty value when absent.
    const PlistValue& operator[](std::string_view key) const;
    // The item of an array, or an empty value when out of range.
    const PlistValue& at(size_t index) const;
    // Items of an array or entries of a dictionary; 0 for the other types.
    size_t size() const;

private:
    Type type_ = Type::None;
    bool bool_ = false;
    int64_t integer_ = 0;
    double real_ = 0.0;
    std::string text_;
    Array array_;
    std::vector<PlistEntry> dict_;
};

struct PlistEntry {
    std::string key;
    PlistValue value;
};

// Parses a whole document. On a malformed document returns an empty value and, when error is
// given, a description with the line number.
PlistValue parsePlist(std::string_view xml, std::string* error = nullptr);

// Reads the file through the search paths and parses it; a missing or malformed file is logged
// and yields an empty value.
PlistValue loadPlistFile(const std::string& filename);

} // namespace engine
