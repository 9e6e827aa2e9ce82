#pragma once
// The message table ("errorcode_en" or "errorcode_cn"): the game's coded messages in the
// device's language, by identifier.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace CT {
class ExcelParser;
}

// One message: one row of the message table. Both texts are zero-filled; longer texts are cut
// at a character boundary so that each field always ends with a zero byte.
// Spelled as the game requires.
struct _LaungeProperty {
    char ERROR_ID[24] = {};
    int32_t Code = 0;
    char str[128] = {};
};

// Spelled as the game requires.
class LaungeData {
public:
    LaungeData() = default;
    virtual ~LaungeData() = default;
    LaungeData(const LaungeData&) = delete;
    LaungeData& operator=(const LaungeData&) = delete;

    // Reads the table of that name through the table cache and keeps one record per row.
    // True when the table was read and had at least one row.
    bool loadFromFile(const std::string& name);
    bool loadFromTable(const CT::ExcelParser* table);

    // Record i in file order; null (with an assertion line) when i is outside 0..count-1.
    const _LaungeProperty* getProperty(int index) const;
    // The record with that identifier, or null. An identifier that two rows share finds the
    // first. Identifiers are compared as stored, that is after cutting to 23 bytes.
    const _LaungeProperty* getPropertyById(const std::string& id) const;

    int getCount() const { return static_cast<int>(records_.size()); }

private:
    std::vector<_LaungeProperty> records_;
    std::map<std::string, const _LaungeProperty*> idIndex_;
};
