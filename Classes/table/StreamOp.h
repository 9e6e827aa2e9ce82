#pragma once
// Decoders of the table file's primitive values (all little-endian). Each reads at the
// stream's position and advances it by the bytes it read; a value cut off by the end of the
// data reads what is there and yields the defaults noted below.

#include "table/MemStream.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace CT {

class StreamOp {
public:
    // 4 bytes, signed 32-bit; -1 when fewer remain.
    static int32_t ReadInt(MemStream& stream);
    // 2 bytes, signed 16-bit widened with its sign; -1 when fewer remain.
    static int32_t ReadInt16(MemStream& stream);
    // 1 byte, 0 to 255; 0 at the end.
    static int32_t ReadInt8(MemStream& stream);
    // 1 byte, non-zero is true; false at the end.
    static bool ReadBool(MemStream& stream);
    // 4 bytes, IEEE 754 single precision; 0 when fewer remain.
    static float ReadFloat(MemStream& stream);
    // A length N (ReadInt), then N bytes; the text ends at the first zero byte among them.
    // A negative length reads no further bytes and gives ""; a length beyond the end takes
    // the bytes that remain.
    static std::string ReadString(MemStream& stream);

    // A little-endian integer from the first 4 (2) bytes; -1 when bytes is null or length is
    // below 4 (2).
    static int32_t bytes2Int32(const unsigned char* bytes, std::size_t length);
    static int32_t bytes2Int16(const unsigned char* bytes, std::size_t length);
};

} // namespace CT
