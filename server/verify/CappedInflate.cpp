/*
 * Inflates through a fixed 64 KiB chunk and adds each chunk to the output only after checking the
 * total against the cap, so the text never grows past it.
 */
#include "server/verify/CappedInflate.h"

#include <zlib.h>

#include <climits>
#include <memory>

namespace gameserver {

namespace {

struct InflateStream {
    z_stream stream{};
    bool ready = false;
    InflateStream() { ready = inflateInit(&stream) == Z_OK; }
    ~InflateStream() {
        if (ready) inflateEnd(&stream);
    }
    // zlib's internal state points back at its z_stream, so a copy would be unusable and would
    // free that state twice.
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
};

} // namespace

Inflated inflateCapped(std::string_view compressed, std::size_t cap, std::string& out) {
    out.clear();
    // avail_in is an unsigned int; a longer input would be cut by the cast below.
    if (compressed.size() > UINT_MAX) return Inflated::OverCap;
    InflateStream inflater;
    if (!inflater.ready) return Inflated::Unreadable;
    z_stream& stream = inflater.stream;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    constexpr std::size_t kChunk = 64 * 1024;
    auto chunk = std::make_unique<unsigned char[]>(kChunk);
    for (;;) {
        stream.next_out = chunk.get();
        stream.avail_out = static_cast<uInt>(kChunk);
        const int status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = kChunk - stream.avail_out;
        // With a cap of 100000, a first full chunk (65536) is kept and a second (131072 in all)
        // gives OverCap, leaving the partial text in out.
        if (out.size() + produced > cap) return Inflated::OverCap;
        out.append(reinterpret_cast<const char*>(chunk.get()), produced);
        if (status == Z_STREAM_END) return stream.avail_in == 0 ? Inflated::Whole : Inflated::Unreadable;
        // No progress with all input given: the stream was cut short.
        if (status != Z_OK || (produced == 0 && stream.avail_in == 0)) return Inflated::Unreadable;
    }
}

} // namespace gameserver
