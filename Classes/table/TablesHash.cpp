/*
 * Folds the play tables into one running FNV-1a hash, loading each through Util::getFileData, so a
 * platform object must be installed first.
 */
#include "table/TablesHash.h"

#include "platform/Fnv1a.h"
#include "table/ExcelParser.h"
#include "table/Util.h"

#include <cinttypes>
#include <cstdio>

namespace CT {

namespace {
// The tables whose numbers decide a game, in a fixed order.
constexpr const char* kPlayTables[] = {"leveldata", "skill"};
} // namespace

std::string playTablesHash() {
    Fnv1a hash;
    for (const char* name : kPlayTables) {
        std::size_t size = 0;
        const std::unique_ptr<unsigned char[]> bytes =
            Util::getFileData(ExcelParser::BIN_EXCEL_FOLDER + name + ExcelParser::BIN_EXCEL_EXT, size);
        // One unreadable or empty table voids the whole result, so no partial hash gets out.
        if (bytes == nullptr || size == 0) return {};
        const std::string label(name);
        hash.addBytes(reinterpret_cast<const unsigned char*>(label.data()), label.size());
        hash.add(static_cast<int64_t>(size));
        hash.addBytes(bytes.get(), size);
    }
    // Sixteen digits and the terminator fit; %016 keeps leading zeros, so 0x1f gives fourteen
    // zeros and "1f".
    char text[20];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash.value());
    return text;
}

} // namespace CT
