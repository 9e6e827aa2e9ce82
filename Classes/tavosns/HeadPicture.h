#pragma once
// A downloaded head picture made safe to show. Picture addresses come from the server's
// answers and from Facebook, so the bytes behind them may be anything: a web page of a hotel's
// network answered with status 200, a cut transfer, a file of hundreds of megabytes, or a small
// GIF that claims 8,192 x 8,192 pixels. Only a whole PNG, JPEG or GIF whose header promises a
// head-sized picture is decoded; it is kept as a PNG scaled to fit HEAD_PICTURE_STORED_SIDE, so
// that the texture made from it is as small as the head it is shown as.
//
// Runs on a transfer thread (it touches nothing but the two files it is given).

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
class Image;
}

namespace headpicture {

// The most bytes a head picture download may bring; more stops the transfer.
constexpr size_t HEAD_PICTURE_MAX_BYTES = 2 * 1024 * 1024;
// The largest picture a head is decoded from, on either side and in all.
constexpr int HEAD_PICTURE_MAX_SIDE = 1024;
constexpr int64_t HEAD_PICTURE_MAX_PIXELS = 1024 * 1024;
// Heads are shown at 73 x 73 on the rank board; kept pictures fit this square.
constexpr int HEAD_PICTURE_STORED_SIDE = 128;

enum class Kind { None,
                  Png,
                  Jpeg,
                  Gif };

// The picture's kind by its signature; None for anything else.
Kind kindOf(const uint8_t* data, size_t size);

// The width and height the header promises (PNG's IHDR, GIF's screen, JPEG's frame header);
// false when the header is missing or cut short.
bool headerSize(const uint8_t* data, size_t size, int& width, int& height);

// Decodes the bytes into a head-sized picture: refused (false, picture untouched) when they
// are no picture, promise more than the head limits or cannot be decoded; scaled down to fit
// HEAD_PICTURE_STORED_SIDE when larger.
bool decodeHead(const uint8_t* data, size_t size, engine::Image& picture);

// Reads the downloaded file at partPath and, when it is a head picture, writes it as a PNG
// at finalPath (atomically: the old file or the whole new one). A refused download never
// touches finalPath. Logs why a picture was refused.
bool settle(const std::string& partPath, const std::string& finalPath);

} // namespace headpicture
