#include "Palette.h"

namespace assetgen {

const BrickColor& brickColor(int index) {
    static const BrickColor colors[kBrickColorCount] = {
        {"sky", Rgb::bytes(40, 200, 235), CueShape::Circle},
        {"pink", Rgb::bytes(236, 64, 150), CueShape::Heart},
        {"yellow", Rgb::bytes(246, 212, 28), CueShape::Star},
        {"purple", Rgb::bytes(128, 44, 214), CueShape::Diamond},
        {"orange", Rgb::bytes(255, 148, 48), CueShape::Triangle},
        {"red", Rgb::bytes(200, 28, 34), CueShape::Square},
        {"grey", Rgb::bytes(168, 168, 174), CueShape::Plus},
        {"blue", Rgb::bytes(38, 92, 222), CueShape::Crescent},
    };
    if (index < 0 || index >= kBrickColorCount) return colors[0];
    return colors[index];
}

} // namespace assetgen
