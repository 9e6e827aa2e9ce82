/*
 * Turns bytes into Base64 text and back, and carries integers as the Base64 of their decimal text.
 * Both directions rest on one alphabet: encoding indexes it directly, and decoding uses a reverse
 * table built from it at compile time, so a change to the alphabet changes both. The integer pair
 * is a thin layer over the byte pair, and nothing is kept between calls.
 */
#include "platform/Base64.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each byte in the alphabet, or -1 for bytes outside it (including "=").
constexpr std::array<signed char, 256> makeDecodeTable() {
    std::array<signed char, 256> table{};
    // Zero-initialised entries would read as 0, the valid value of "A", so every byte is marked
    // invalid first.
    for (auto& entry : table)
        entry = -1;
    // The array also holds a terminating zero, so the bound is 64 and not the array size; one step
    // more would make the zero byte decode as 64.
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return table;
}

constexpr std::array<signed char, 256> kDecodeTable = makeDecodeTable();

} // namespace

std::string encodeBase64(const unsigned char* bytes, std::size_t length) {
    std::string out;
    if (bytes == nullptr || length == 0) return out;
    // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((length + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        // Three bytes become 24 bits, read off as four 6-bit indexes from the top: "Man" gives
        // "TWFu".
        const unsigned group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(group >> 18) & 0x3F];
        out += kAlphabet[(group >> 12) & 0x3F];
        out += kAlphabet[(group >> 6) & 0x3F];
        out += kAlphabet[group & 0x3F];
    }
    const std::size_t rest = length - i;
    if (rest > 0) {
        // The absent bytes count as zero bits, and "=" fills their places: "M" gives "TQ==", "Ma"
        // gives "TWE=".
        const unsigned group = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        out += kAlphabet[(group >> 18) & 0x3F];
        out += kAlphabet[(group >> 12) & 0x3F];
        out += rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
        out += '=';
    }
    return out;
}

std::string decodeBase64(const std::string& text) {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    unsigned group = 0;
    int filled = 0;
    for (const char c : text) {
        // The cast keeps the index in 0 to 255 where char is signed.
        const int value = kDecodeTable[static_cast<unsigned char>(c)];
        if (value < 0) break; // "=" or a character outside the alphabet ends the data
        group = (group << 6) | static_cast<unsigned>(value);
        if (++filled == 4) {
            out += static_cast<char>((group >> 16) & 0xFF);
            out += static_cast<char>((group >> 8) & 0xFF);
            out += static_cast<char>(group & 0xFF);
            group = 0;
            filled = 0;
        }
    }
    // A last group of two characters holds one byte, of three characters two bytes.
    if (filled == 2) {
        // Two characters carry 12 bits, of which the low 4 are filler: "TQ" is 19 * 64 + 16 =
        // 1232, and 1232 >> 4 = 77, the letter "M".
        out += static_cast<char>((group >> 4) & 0xFF);
    } else if (filled == 3) {
        // Three characters carry 18 bits, so the low 2 are dropped.
        out += static_cast<char>((group >> 10) & 0xFF);
        out += static_cast<char>((group >> 2) & 0xFF);
    }
    return out;
}

// The digits are encoded, not the four bytes of the int: 7 becomes "7" and then "Nw==".
std::string encodeInt2String(int value) {
    char buffer[128] = {};
    const int written = std::snprintf(buffer, sizeof buffer, "%d", value);
    return encodeBase64(reinterpret_cast<const unsigned char*>(buffer),
                        written > 0 ? static_cast<std::size_t>(written) : 0);
}

int decodeString2Int(const std::string& text, int defaultValue) {
    const std::string decoded = decodeBase64(text);
    if (decoded.empty()) return defaultValue;
    return std::atoi(decoded.c_str());
}
