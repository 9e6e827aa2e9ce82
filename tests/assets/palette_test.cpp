// The eight brick colours stay apart for players with the common colour blindnesses: their body
// colours, seen through a simulation of each, still differ clearly (the shape cues come on top).

#include "AssetNames.h"

#include "engine/base/FileUtils.h"
#include "engine/resource/Image.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using Rgb = std::array<double, 3>;

double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// CIE L*a*b* of a linear sRGB colour.
Rgb lab(const Rgb& linear) {
    const double x = (0.4124 * linear[0] + 0.3576 * linear[1] + 0.1805 * linear[2]) / 0.9505;
    const double y = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
    const double z = (0.0193 * linear[0] + 0.1192 * linear[1] + 0.9505 * linear[2]) / 1.089;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Full-strength simulations of protanopia, deuteranopia and tritanopia on linear sRGB
// (Machado, Oliveira and Fernandes, 2009), and normal vision.
const std::array<std::array<double, 9>, 4> kVisions = {{
    {1, 0, 0, 0, 1, 0, 0, 0, 1},
    {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998},
    {0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881},
    {1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.303900},
}};

Rgb seen(const Rgb& linear, const std::array<double, 9>& m) {
    Rgb out;
    for (int i = 0; i < 3; ++i) {
        out[i] = std::clamp(m[i * 3] * linear[0] + m[i * 3 + 1] * linear[1] + m[i * 3 + 2] * linear[2], 0.0, 1.0);
    }
    return out;
}

TEST(PaletteTest, BrickColoursStayApartUnderColourBlindness) {
    assettest::useGeneratedResources();
    std::array<Rgb, 8> bodies;
    for (int i = 0; i < 8; ++i) {
        engine::Image brick;
        ASSERT_TRUE(brick.initWithImageFile(
            engine::FileUtils::getInstance().fullPathForFilename("color_" + std::to_string(i) + ".png")));
        // The body between the two cue pips, below the shine.
        const engine::Color4B c = brick.pixelAt(brick.width() / 2, brick.height() * 3 / 4);
        bodies[i] = {toLinear(c.r / 255.0), toLinear(c.g / 255.0), toLinear(c.b / 255.0)};
    }
    for (size_t v = 0; v < kVisions.size(); ++v) {
        for (int i = 0; i < 8; ++i) {
            for (int j = i + 1; j < 8; ++j) {
                const Rgb a = lab(seen(bodies[i], kVisions[v])), b = lab(seen(bodies[j], kVisions[v]));
                const double distance = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
                EXPECT_GT(distance, 15.0) << "colours " << i << " and " << j << ", vision " << v;
            }
        }
    }
}

} // namespace
