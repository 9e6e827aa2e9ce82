#include "data/FixedText.h"

#include <cstring>

void copyToFixedField(char* field, std::size_t fieldSize, const std::string& text) {
    if (field == nullptr || fieldSize == 0) return;
    std::memset(field, 0, fieldSize);
    std::size_t length = text.size();
    if (length > fieldSize - 1) {
        length = fieldSize - 1;
        // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(field, text.data(), length);
}
