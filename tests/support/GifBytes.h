#pragma once
// GIF files made with giflib's encoder, for the tests of GIF readers.

#include <string>

namespace giftest {

// A width x height GIF whose pixel (x, y) has palette index (x + y) % 4 of red, green, blue
// and white; index `transparent` (or none when -1) is transparent. Interlaced on request.
std::string makeGif(int width, int height, int transparent, bool interlaced);

// A width x height GIF of one colour: the encoder packs it tight, so a huge picture is a
// small file (a picture bomb: 8,192 x 8,192 pixels in about 50 KB).
std::string makeFlatGif(int width, int height);

} // namespace giftest
