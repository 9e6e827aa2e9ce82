#pragma once
// Downloaded user pictures may be GIF images, which the engine's picture reader does not
// read. This rewrites such a file in place as a PNG image of the same picture (its first
// frame, with its transparency), and leaves any other file alone.
//
// Safe against any bytes: a file that is not a GIF, or a GIF that is damaged, cut short or
// too large for the engine's picture limits, is left exactly as it was. The rewrite is atomic
// (a crash leaves the old file or the whole new one).

#include "engine/resource/GifImage.h"

#include <string>

// True when the file was a GIF and is now a PNG.
bool convertGifToPngInPlace(const std::string& path);

// The GIF reader itself is the engine's (the game server reads uploaded GIFs with it too).
using engine::decodeGifFirstFrame;
using engine::isGifData;
