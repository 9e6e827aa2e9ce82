#pragma once
// The scrambler of the user cache file: each byte is combined by exclusive-or with the low
// byte of one key entry, the key repeating (byte i uses key[i mod keyLength]). Not a cipher:
// it only keeps the file from being readable JSON. Scrambling twice gives the text back.
//
// The cache key is a setting (CSNSSettings::getCacheKey) of DES_KEY_LEN control characters
// 1..31, so no printable or UTF-8 byte of a JSON text ever becomes zero.

#include <cstddef>
#include <memory>
#include <string>

constexpr int DES_KEY_LEN = 5;

class CCrypto {
public:
    static CCrypto* GetInstance();

    static char encodeChar(char c, int k) { return static_cast<char>(c ^ (k & 0xFF)); }
    static char decodeChar(char c, int k) { return encodeChar(c, k); }

    // Scramble a zero-terminated text in place (its length taken once, before the loop).
    void encode(char* text, const int* key, int keyLength);
    void decode(char* text, const int* key, int keyLength) { encode(text, key, keyLength); }
    // The same on a string of any bytes, in place.
    void encode(std::string& text, const int* key, int keyLength);

    // Reads the whole file (a full path or a name on the search paths) and returns its bytes
    // scrambled; sizeOut receives the length. Null (and size 0) when the path or sizeOut is
    // null or the file does not open, with a log line.
    std::unique_ptr<unsigned char[]> encode(const char* path, size_t* sizeOut, const int* key,
                                            int keyLength);
    std::unique_ptr<unsigned char[]> decode(const char* path, size_t* sizeOut, const int* key,
                                            int keyLength) {
        return encode(path, sizeOut, key, keyLength);
    }

    // Every byte combined with 1, in place.
    static void encodeSimple(std::string& text);
    static void decodeSimple(std::string& text) { encodeSimple(text); }

private:
    CCrypto() = default;
};
