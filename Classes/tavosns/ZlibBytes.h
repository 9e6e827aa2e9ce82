#pragma once
// Bytes squeezed with zlib (the stream format with its header and check sum, as compress2 and
// uncompress read and write it), for the replays sent beside the best scores. Inflating stops
// at a cap, so a small hostile stream never claims memory. Any thread.

#include <cstddef>
#include <optional>
#include <string>

namespace zlibbytes {

// The text compressed at the best level; none (logged) when zlib fails.
std::optional<std::string> compress(const std::string& text);
// The whole inflated text; none when the bytes are not one complete zlib stream (cut, damaged,
// a wrong check sum, bytes after its end) or would inflate past maxBytes.
std::optional<std::string> inflate(const std::string& bytes, size_t maxBytes);

} // namespace zlibbytes
