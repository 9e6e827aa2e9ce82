/*
 * Filters broken UTF-8 out of text and matches text against fixed regular expressions; trimming
 * and number checks go straight to texttrim. cleanUtf8 first runs the quick scan hasFault and
 * rebuilds the text only when that scan objects. The two steps judge lead bytes differently, so a
 * text can be rebuilt and still come out unchanged.
 */
#include "tavosns/SNSText.h"

#include "platform/TextTrim.h"

#include <cctype>
#include <regex.h>
#include <sstream>

namespace snstext {

std::string& Trim(std::string& text) { return texttrim::trim(text); }

bool isNum(const std::string& text) { return texttrim::isNumber(text); }

namespace {

bool isContinuation(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

// How many continuation bytes the lead byte asks for; -1 for a byte that cannot lead.
int continuationCount(unsigned char byte) {
    if (byte < 0x80) return 0;
    if (byte >= 0xC0 && byte <= 0xDF) return 1;
    if (byte >= 0xE0 && byte <= 0xEF) return 2;
    if (byte >= 0xF0 && byte <= 0xF7) return 3;
    if (byte >= 0xF8 && byte <= 0xFB) return 4;
    if (byte >= 0xFC && byte <= 0xFD) return 5;
    return -1;
}

// The scan that decides whether the text needs filtering at all.
bool hasFault(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int high = byte >> 4;
        // A stray continuation byte (high half 8 to B) or a byte from F0 up sends the text to the
        // rebuild. A whole four-byte character such as F0 9F 98 80 is flagged too, but
        // continuationCount gives 3 for F0, so cleanUtf8 keeps it.
        if ((high >= 8 && high <= 11) || high == 15) return true;
        const int follow = high == 12 || high == 13 ? 1 : high == 14 ? 2
                                                                     : 0;
        for (int k = 1; k <= follow; ++k) {
            if (i + k >= text.size() || !isContinuation(static_cast<unsigned char>(text[i + k])))
                return true;
        }
        i += static_cast<size_t>(follow);
    }
    return false;
}

} // namespace

std::string cleanUtf8(const std::string& text) {
    if (!hasFault(text)) return text;
    std::string cleaned;
    cleaned.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int follow = continuationCount(byte);
        if (follow < 0) {
            ++i;
            continue;
        }
        // The last byte wanted must lie inside the text: C3 at index 2 of a 3-byte text gives 2 +
        // 1 < 3, which is false.
        bool whole = i + static_cast<size_t>(follow) < text.size();
        for (int k = 1; whole && k <= follow; ++k)
            whole = isContinuation(static_cast<unsigned char>(text[i + k]));
        if (!whole) {
            // Only the lead byte is skipped: in E4 BD 41, E4 goes, BD then goes because it cannot
            // lead, and 41 stays.
            ++i;
            continue;
        }
        cleaned.append(text, i, static_cast<size_t>(follow) + 1);
        i += static_cast<size_t>(follow) + 1;
    }
    return cleaned;
}

bool checkFormat(const std::string& text, int format) {
    // Each pattern needs at least one character, so an empty text fails every format.
    static const char* const kPatterns[] = {
        "^([a-zA-Z0-9_-])+@([a-zA-Z0-9_-])+(\\.([a-zA-Z0-9_-])+)+$",
        "^([0-9A-Za-z\\-_\\.]+)+$",
        "^[^!@#$\xEF\xBF\xA5%\\^&*()]+$",
        "^([0-9A-Za-z ]+)+$",
    };
    // A zero byte would end the text early for the matcher: such a text never passes.
    if (text.find('\0') != std::string::npos) return false;
    const char* pattern = format >= 0 && format <= 3 ? kPatterns[format] : kPatterns[1];
    regex_t compiled;
    if (regcomp(&compiled, pattern, REG_EXTENDED | REG_NOSUB) != 0) return false;
    const bool matched = regexec(&compiled, text.c_str(), 0, nullptr, 0) == 0;
    regfree(&compiled);
    return matched;
}

} // namespace snstext
