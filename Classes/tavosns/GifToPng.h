#pragma once
// Downloaded user pictures may be GIF images, which the engine's picture reader does not
// read. This rewrites such a file in place as a PNG image of the same picture (its first
// frame, with its transparency), and leaves any other file alone.
//
// Safe against any bytes: a file that is not a GIF, or a GIF that is damaged, cut short or
// too large for the engine's picture limits, is left exactly as it was. The rewrite is atomic
// (a crash leaves the old file or the whole new one).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/resource/Image.h"

// True when the file was a GIF and is now a PNG.
bool convertGifToPngInPlace(const std::string& path);

// The largest screen and first frame a decode accepts, on either side and in all; the
// default is the engine's picture limits. Checked before any pixel is decoded.
struct GifLimits {
    int64_t maxSide = engine::Image::kMaxSide;
    int64_t maxPixels = engine::Image::kMaxPixels;
};

// Decodes the first frame of GIF bytes into the picture; false (picture untouched) for
// anything else or for a picture beyond the limits.
bool decodeGifFirstFrame(const uint8_t* data, size_t size, engine::Image& picture,
                         const GifLimits& limits = GifLimits{});

// True when the bytes start with a GIF signature.
bool isGifData(const uint8_t* data, size_t size);
