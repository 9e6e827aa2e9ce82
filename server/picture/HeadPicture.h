#pragma once
// A player's uploaded picture made safe where it enters: decoded (PNG, JPEG or the first
// frame of a GIF, told from the bytes) with a cap on its pixels that is checked on the size
// its header names, before the pixels are decoded, then scaled down to fit the head size
// (aspect kept) and encoded again as PNG. Only that PNG is stored and served, so no phone ever
// receives a picture bomb or whatever else rode in the original file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gameserver {

struct HeadPictureLimits {
    std::int64_t maxSourcePixels = 2048 * 2048; // the largest upload decoded, in pixels
    int side = 256;                             // the head picture fits in side x side
};

// The head picture as PNG bytes; nothing (and a log line) when the bytes are no picture that
// decodes whole, or name more pixels than the limit.
std::optional<std::string> headPicturePng(std::string_view bytes, const HeadPictureLimits& limits);

} // namespace gameserver
