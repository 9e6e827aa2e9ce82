/*
 * Decodes little-endian values from a stream. The multi-byte readers check how many bytes they
 * really received, so a truncated number yields its default and leaves the position at the end. An
 * integer result of -1 can also be genuine data; only Remaining() beforehand tells the two apart.
 */
#include "table/StreamOp.h"

#include <cstring>

namespace CT {

int32_t StreamOp::bytes2Int32(const unsigned char* bytes, std::size_t length) {
    if (bytes == nullptr || length < 4) return -1;
    // Widened to unsigned first, because shifting a byte of 128 or more by 24 would not fit a
    // signed int.
    const uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                           static_cast<uint32_t>(bytes[2]) << 16 |
                           static_cast<uint32_t>(bytes[3]) << 24;
    return static_cast<int32_t>(value);
}

int32_t StreamOp::bytes2Int16(const unsigned char* bytes, std::size_t length) {
    if (bytes == nullptr || length < 2) return -1;
    const uint16_t value = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    // Going through int16_t carries the sign: bytes FE FF make 65534, returned as -2.
    return static_cast<int16_t>(value);
}

int32_t StreamOp::ReadInt(MemStream& stream) {
    unsigned char bytes[4];
    const std::size_t got = stream.Read(bytes, 0, 4);
    return bytes2Int32(bytes, got);
}

int32_t StreamOp::ReadInt16(MemStream& stream) {
    unsigned char bytes[2];
    const std::size_t got = stream.Read(bytes, 0, 2);
    return bytes2Int16(bytes, got);
}

int32_t StreamOp::ReadInt8(MemStream& stream) {
    unsigned char byte = 0;
    stream.Read(&byte, 0, 1);
    return byte;
}

bool StreamOp::ReadBool(MemStream& stream) {
    unsigned char byte = 0;
    stream.Read(&byte, 0, 1);
    return byte != 0;
}

float StreamOp::ReadFloat(MemStream& stream) {
    unsigned char bytes[4];
    if (stream.Read(bytes, 0, 4) < 4) return 0.0f;
    const uint32_t bits = static_cast<uint32_t>(bytes2Int32(bytes, 4));
    float value;
    // Copies the bit pattern, since a numeric cast would convert the integer instead: 0x3F800000
    // becomes 1.0.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string StreamOp::ReadString(MemStream& stream) {
    const int32_t length = ReadInt(stream);
    // Also covers a cut-off length, which ReadInt reports as -1.
    if (length <= 0) return std::string();
    const std::size_t available =
        std::min<std::size_t>(static_cast<std::size_t>(length), stream.Remaining());
    const char* start = reinterpret_cast<const char*>(stream.Current());
    const void* zero = std::memchr(start, 0, available);
    const std::size_t textLength =
        zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - start) : available;
    std::string text(start, textLength);
    // Skips the whole field, not just the text: length 5 with bytes a, b, 0, c, d gives "ab" but
    // moves 5, so the next value is read from its own start.
    stream.Skip(available);
    return text;
}

} // namespace CT
