#pragma once
// FNV-1a, 64 bits: the game's one quick content hash, for the state of a game being played
// and for the bytes of the tables a game was played with. Not a defence against a forger:
// it names and compares, it does not sign.

#include <cstddef>
#include <cstdint>

class Fnv1a {
public:
    // The value's eight bytes, lowest first.
    void add(int64_t value) {
        for (int i = 0; i < 8; ++i) addByte(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
    }
    void addBytes(const unsigned char* data, size_t size) {
        for (size_t i = 0; i < size; ++i) addByte(data[i]);
    }
    uint64_t value() const { return hash_; }

private:
    void addByte(uint8_t byte) {
        hash_ ^= byte;
        hash_ *= 0x100000001b3ull;
    }
    uint64_t hash_ = 0xcbf29ce484222325ull;
};
