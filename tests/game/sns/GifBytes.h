#pragma once
// Small GIF files made with giflib's encoder, for the conversion tests.

#include <string>

namespace giftest {

// A width x height GIF whose pixel (x, y) has palette index (x + y) % 4 of red, green, blue
// and white; index `transparent` (or none when -1) is transparent. Interlaced on request.
std::string makeGif(int width, int height, int transparent, bool interlaced);

} // namespace giftest
