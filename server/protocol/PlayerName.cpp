/*
 * Filters a name one UTF-8 sequence at a time, copying whole sequences so that the size limit
 * cannot split a character.
 */
#include "server/protocol/PlayerName.h"

namespace gameserver {

namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not one.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t length = 0;
    std::uint32_t point = 0;
    // ASCII is complete in one byte; control characters count as valid here and are dropped by
    // cleanPlayerName.
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
        point = (point << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and points beyond the last plane are not characters.
    static const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length: E0 80 80 decodes to 0, below the 0x800 a three-byte form
    // must reach.
    if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::string cleanPlayerName(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = sequenceLength(text, i);
        if (length == 0) {
            // Skipping a single byte lets a valid character right after a broken one be found.
            ++i;
            continue;
        }
        unsigned char lead = static_cast<unsigned char>(text[i]);
        bool control = length == 1 && (lead < 0x20 || lead == 0x7F);
        if (!control) {
            // Stops instead of skipping, so a shorter character further on cannot fill the gap.
            // With 63 bytes held, a two-byte character ends the name.
            if (out.size() + length > kMaxNameBytes) break;
            out.append(text.substr(i, length));
        }
        i += length;
    }
    // Trimming follows the cut, so leading spaces count towards the limit.
    std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    std::size_t last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

} // namespace gameserver
