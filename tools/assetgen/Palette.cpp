/*
 * Keeps one fixed table of the brick colours, built on first use, and hands out references into it
 * that stay valid for the rest of the run.
 */
#include "Palette.h"

namespace assetgen {

const BrickColor& brickColor(int index) {
    static const BrickColor colors[kBrickColorCount] = {
        {"sky", Rgb::bytes(40, 200, 235), CueShape::Circle},
        {"pink", Rgb::bytes(225, 45, 135), CueShape::Heart},
        {"yellow", Rgb::bytes(246, 212, 28), CueShape::Star},
        {"purple", Rgb::bytes(178, 110, 250), CueShape::Diamond},
        {"orange", Rgb::bytes(255, 140, 40), CueShape::Triangle},
        {"red", Rgb::bytes(200, 28, 34), CueShape::Square},
        {"grey", Rgb::bytes(196, 196, 202), CueShape::Plus},
        {"blue", Rgb::bytes(30, 72, 205), CueShape::Crescent},
    };
    // An index outside 0 to 7 gives sky, the first entry, and is not reported.
    if (index < 0 || index >= kBrickColorCount) return colors[0];
    return colors[index];
}

} // namespace assetgen
