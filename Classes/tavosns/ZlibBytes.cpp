/*
 * Compresses in one call but inflates in 16 KB chunks, so output grows only with what zlib really
 * produced. Inside the inflate loop a failure only sets result and breaks; one check after it
 * decides.
 */
#include "tavosns/ZlibBytes.h"

#include "engine/base/Log.h"

#include <zlib.h>

namespace zlibbytes {

std::optional<std::string> compress(const std::string& text) {
    // The worst-case size, so compress2 has room; it then overwrites size with the real length, to
    // which out is cut.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    const int result = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                                 reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
                                 Z_BEST_COMPRESSION);
    if (result != Z_OK) {
        engine::log("zlib: cannot compress %zu bytes (%d)", text.size(), result);
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

std::optional<std::string> inflate(const std::string& bytes, size_t maxBytes) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char chunk[16384];
    int result = Z_OK;
    // A full chunk with the input used up goes round again, because zlib may still hold output.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = ::inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) break;
        const size_t produced = sizeof chunk - stream.avail_out;
        // Tested before appending, so out never passes the cap; exactly maxBytes is still
        // accepted.
        if (out.size() + produced > maxBytes) {
            result = Z_BUF_ERROR;
            break;
        }
        out.append(chunk, produced);
        // No progress without more input: the stream is cut.
        if (result == Z_OK && stream.avail_in == 0 && produced < sizeof chunk) {
            result = Z_DATA_ERROR;
            break;
        }
    }
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    // Frees zlib's state on every way out of the loop, which is why the loop breaks instead of
    // returning.
    inflateEnd(&stream);
    if (!whole) return std::nullopt;
    return out;
}

} // namespace zlibbytes
