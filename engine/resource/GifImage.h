#pragma once
// The first frame of a GIF picture, decoded with giflib into an Image (its transparency kept).
// Safe against any bytes: damaged, cut short or too large pictures are refused, the size read
// from the picture's descriptors before its pixels are decoded or allocated.

#include "engine/resource/Image.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// True when the bytes start with a GIF signature.
bool isGifData(const uint8_t* data, size_t size);

// Decodes the first frame of GIF bytes into the picture; false (picture untouched) for
// anything else, and for a picture of more than maxPixels (never more than Image::kMaxPixels).
bool decodeGifFirstFrame(const uint8_t* data, size_t size, Image& picture, int64_t maxPixels = Image::kMaxPixels);

} // namespace engine
