#pragma once
// Builds table files byte by byte for the reader's tests, so each case shows exactly which
// bytes it feeds in (little-endian, as the file format says).

#include <cstdint>
#include <string>

namespace tabletest {

class TableBytes {
public:
    // The 12-byte header.
    TableBytes& header(int32_t version, int16_t rowCount, int16_t columnCount, int16_t key,
                       int16_t secondKey = 20000) {
        return i32(version).i16(rowCount).i16(columnCount).i16(key).i16(secondKey);
    }
    // A column descriptor: the name as a string value, then the type code.
    TableBytes& column(const std::string& name, uint8_t code) { return str(name).u8(code); }

    TableBytes& i32(int32_t value) {
        const auto bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes_ += static_cast<char>((bits >> shift) & 0xFF);
        return *this;
    }
    TableBytes& i16(int16_t value) {
        const auto bits = static_cast<uint16_t>(value);
        bytes_ += static_cast<char>(bits & 0xFF);
        bytes_ += static_cast<char>(bits >> 8);
        return *this;
    }
    TableBytes& u8(uint8_t value) {
        bytes_ += static_cast<char>(value);
        return *this;
    }
    TableBytes& f32(float value) {
        uint32_t bits;
        static_assert(sizeof bits == sizeof value);
        __builtin_memcpy(&bits, &value, sizeof bits);
        return i32(static_cast<int32_t>(bits));
    }
    // A string value: its length, then its bytes.
    TableBytes& str(const std::string& text) {
        return i32(static_cast<int32_t>(text.size())).raw(text);
    }
    TableBytes& raw(const std::string& bytes) {
        bytes_ += bytes;
        return *this;
    }
    // Drops the last n bytes (a file cut short).
    TableBytes& cut(std::size_t n) {
        bytes_.resize(bytes_.size() > n ? bytes_.size() - n : 0);
        return *this;
    }

    const std::string& bytes() const { return bytes_; }
    const unsigned char* data() const {
        return reinterpret_cast<const unsigned char*>(bytes_.data());
    }
    std::size_t size() const { return bytes_.size(); }

private:
    std::string bytes_;
};

} // namespace tabletest
