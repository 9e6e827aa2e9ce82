/*
 * Turns downloaded bytes into a small PNG in stages, each able to refuse: recognise the signature,
 * read the promised size from the header, check it, decode, check the real size, scale down,
 * encode and write. The cheap header checks come before decoding so that a huge promised size
 * costs no pixel memory. The final file is touched only once all of that has succeeded. There is
 * no shared state; everything passes through arguments and locals.
 */
#include "tavosns/HeadPicture.h"

#include "engine/base/Log.h"
#include "engine/resource/Image.h"
#include "tavosns/GifToPng.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace headpicture {

namespace {

// Widened before shifting: a first byte of 0x80 or more, shifted by 24 as a plain int, would not
// fit.
uint32_t bigEndian32(const uint8_t* at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
}

int bigEndian16(const uint8_t* at) { return (at[0] << 8) | at[1]; }

int littleEndian16(const uint8_t* at) { return at[0] | (at[1] << 8); }

// JPEG's size is in its first frame header (SOF0..SOF15, but not DHT, JPG and DAC), after
// any number of other segments.
bool jpegSize(const uint8_t* data, size_t size, int& width, int& height) {
    // Skips the two-byte start marker (FF D8) that kindOf has already checked.
    size_t at = 2;
    // A step reads the two marker bytes and the two length bytes, so four must remain.
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return false;
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        const size_t length = static_cast<size_t>(bigEndian16(data + at + 2));
        // The length counts its own two bytes, so a smaller value is damage. It leaves out the
        // marker, hence the extra 2 in the step below: a segment at offset 2 with length 16 is
        // followed by one at 20.
        if (length < 2) return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                           marker != 0xCC;
        if (frame) {
            // The frame header holds marker (2 bytes), length (2), sample precision (1), height
            // (2) and width (2), so height is at 5, width at 7 and nine bytes are needed.
            if (at + 9 > size) return false;
            height = bigEndian16(data + at + 5);
            width = bigEndian16(data + at + 7);
            return true;
        }
        at += 2 + length;
    }
    return false;
}

bool withinHeadLimits(int width, int height) {
    // The limits are inclusive: 1024 x 1024 is exactly the most pixels allowed. Zero sides are
    // refused here, so scaledToFit never divides by zero.
    return width > 0 && height > 0 && width <= HEAD_PICTURE_MAX_SIDE && height <= HEAD_PICTURE_MAX_SIDE &&
           int64_t{width} * height <= HEAD_PICTURE_MAX_PIXELS;
}

// Each kept pixel is the average of the source pixels it covers (straight alpha weighted, so
// transparent pixels lend no colour to the edges).
engine::Image scaledToFit(const engine::Image& source, int side) {
    const int longest = std::max(source.width(), source.height());
    if (longest <= side) return source;
    // The longer side becomes exactly side and the other keeps the proportion: 1000 x 500 fitted
    // to 128 gives 128 x 64. For 1024 x 4 the height comes to 4 * 128 / 1024 = 0, which max raises
    // to 1.
    const int width = std::max(1, source.width() * side / longest);
    const int height = std::max(1, source.height() * side / longest);
    engine::Image scaled(width, height);
    for (int y = 0; y < height; ++y) {
        const int top = y * source.height() / height;
        const int bottom = std::max(top + 1, (y + 1) * source.height() / height);
        for (int x = 0; x < width; ++x) {
            // Neighbouring ranges share their bound, so no source pixel is missed or counted
            // twice. From 1000 columns to 128, column 0 covers 0 to 6 and column 1 covers 7 to 14.
            // The same holds for the rows above.
            const int left = x * source.width() / width;
            const int right = std::max(left + 1, (x + 1) * source.width() / width);
            uint64_t red = 0, green = 0, blue = 0, alpha = 0, count = 0;
            for (int sy = top; sy < bottom; ++sy) {
                for (int sx = left; sx < right; ++sx) {
                    const engine::Color4B pixel = source.pixelAt(sx, sy);
                    red += uint64_t{pixel.r} * pixel.a;
                    green += uint64_t{pixel.g} * pixel.a;
                    blue += uint64_t{pixel.b} * pixel.a;
                    alpha += pixel.a;
                    ++count;
                }
            }
            // Dividing by the summed alpha undoes the weighting. One opaque red pixel and one
            // transparent pixel give red 65025 / 255 = 255 and alpha 255 / 2 = 127: still pure
            // red, half see-through. With no alpha at all the colour is 0, which avoids dividing
            // by zero.
            const auto channel = [alpha](uint64_t sum) {
                return static_cast<uint8_t>(alpha == 0 ? 0 : sum / alpha);
            };
            scaled.setPixel(x, y, engine::Color4B(channel(red), channel(green), channel(blue), static_cast<uint8_t>(alpha / count)));
        }
    }
    return scaled;
}

std::vector<uint8_t> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened looks the same to the caller as an empty one.
    if (!in) return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Written beside the final file and renamed over it, so a reader sees the old picture or the
// whole new one.
bool writeAtomically(const std::vector<uint8_t>& bytes, const std::string& finalPath) {
    const std::string temporary = finalPath + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes out buffered bytes so that a full disk shows in the stream's state before the
        // rename. The enclosing block then closes the file before it is renamed.
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), finalPath.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

Kind kindOf(const uint8_t* data, size_t size) {
    static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Each length test comes before its bytes are read, so short or empty input is never read past
    // its end.
    if (size >= sizeof kPng && std::equal(kPng, kPng + sizeof kPng, data)) return Kind::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Kind::Jpeg;
    if (isGifData(data, size)) return Kind::Gif;
    return Kind::None;
}

bool headerSize(const uint8_t* data, size_t size, int& width, int& height) {
    switch (kindOf(data, size)) {
    case Kind::Png: {
        // The signature, then the IHDR chunk's length and type, then width and height.
        if (size < 24) return false;
        const uint32_t w = bigEndian32(data + 16);
        const uint32_t h = bigEndian32(data + 20);
        // Larger values would not fit the int results and could come out negative.
        if (w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    case Kind::Gif:
        if (size < 10) return false;
        // The screen size follows the six-byte signature, low byte first: 40 01 in hex is 0x0140,
        // or 320.
        width = littleEndian16(data + 6);
        height = littleEndian16(data + 8);
        return true;
    case Kind::Jpeg: return jpegSize(data, size, width, height);
    case Kind::None: break;
    }
    return false;
}

bool decodeHead(const uint8_t* data, size_t size, engine::Image& picture) {
    const Kind kind = kindOf(data, size);
    int width = 0;
    int height = 0;
    if (kind == Kind::None || !headerSize(data, size, width, height)) return false;
    if (!withinHeadLimits(width, height)) return false;
    engine::Image decoded;
    // The header's sides were checked above; the frame's pixels are capped before they are
    // allocated, and its sides checked once decoded.
    const bool read = kind == Kind::Gif ? decodeGifFirstFrame(data, size, decoded, HEAD_PICTURE_MAX_PIXELS)
                                        : decoded.initWithImageData(data, size);
    // A GIF's first frame may be larger than the screen its header gives.
    if (!read || !withinHeadLimits(decoded.width(), decoded.height())) return false;
    // The caller's picture is assigned only here, after the last refusal.
    picture = scaledToFit(decoded, HEAD_PICTURE_STORED_SIDE);
    return true;
}

// The file at partPath is only read; removing it is left to the caller, whether this succeeds or
// fails.
bool settle(const std::string& partPath, const std::string& finalPath) {
    const std::vector<uint8_t> bytes = readWhole(partPath);
    engine::Image picture;
    if (!decodeHead(bytes.data(), bytes.size(), picture)) {
        engine::log("head picture refused (%zu bytes): not a whole PNG, JPEG or GIF of at most %d x %d",
                    bytes.size(), HEAD_PICTURE_MAX_SIDE, HEAD_PICTURE_MAX_SIDE);
        return false;
    }
    // Only decoded pixels are encoded, so none of the download's own bytes are copied to
    // finalPath.
    const std::vector<uint8_t> png = picture.encodePng();
    if (png.empty() || !writeAtomically(png, finalPath)) {
        engine::log("head picture: cannot write %s", finalPath.c_str());
        return false;
    }
    return true;
}

} // namespace headpicture
