#pragma once
// The eight brick colours, each with its shape cue. Colour i is the picture "color_i.png" and
// bursts into the particles of the same colour. The body colours keep apart in lightness as well
// as hue (from light to dark: yellow, grey, sky, orange, purple, pink, red, blue), so that they
// stay apart under red-green and blue-yellow colour blindness; the cue shapes separate them
// for every player.

#include "Draw.h"
#include "Icons.h"

namespace assetgen {

constexpr int kBrickColorCount = 8;
// Brick picture size: the 140 : 80 proportion of the brick constants, at their default size.
constexpr int kBrickWidth = 140;
constexpr int kBrickHeight = 80;

struct BrickColor {
    const char* label;
    Rgb body;
    CueShape cue;
};

const BrickColor& brickColor(int index);

} // namespace assetgen
