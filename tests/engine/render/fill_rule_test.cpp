// The top-left fill rule of the triangle path, pixel by pixel. Every case puts shared edges and
// diagonals exactly through pixel centres, where only the rule decides who fills a pixel: a
// centre on a top edge (horizontal, inside below) or a left edge belongs to the triangle, a
// centre on a right or bottom edge does not. A row of centres on a horizontal edge is decided
// where each row's span is set up, the other edges pixel by pixel; both are covered here. Each
// triangle is drawn on its own through drawTriangles with three indices, so the box fast path
// never sees it, and in every way a triangle can be filled (one colour, shaded corners, a
// picture drawn 1:1 or scaled); the map then shows which triangle filled each pixel ('.' none,
// '*' more than one).

#include "engine/render/SoftwareRasterizer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kSize = 7;
constexpr Color4B kFilled(255, 255, 255, 255);

struct Triangle {
    char name;
    std::array<Vec2, 3> corners; // target pixels, y down
};

struct FillCase {
    const char* what;
    std::vector<Triangle> triangles;
    std::vector<std::string> expected; // top row first
};

// The ways a triangle is filled; each has its own pixel loop.
enum class Fill { OneColour,
                  ShadedCorners,
                  PictureOneToOne,
                  PictureScaled };

const char* nameOf(Fill fill) {
    switch (fill) {
    case Fill::OneColour: return "one colour";
    case Fill::ShadedCorners: return "shaded corners";
    case Fill::PictureOneToOne: return "a picture drawn 1:1";
    case Fill::PictureScaled: return "a scaled picture";
    }
    return "";
}

// Draws each triangle into a picture of its own, in the given or the reversed winding. Every
// colour and texel is opaque, so a pixel the triangle filled is the one with alpha.
std::vector<std::string> fillMap(const std::vector<Triangle>& triangles, bool reversed, Fill fill) {
    const Image picture(kSize, kSize, kFilled);
    const bool textured = fill == Fill::PictureOneToOne || fill == Fill::PictureScaled;
    // Texture coordinates of a corner: one texel per pixel, or the whole picture over a third of
    // the target (about three pixels per texel), which the rasteriser filters.
    const float texelsPerPixel = fill == Fill::PictureScaled ? 1.0f / 3.0f : 1.0f;
    std::vector<std::string> map(kSize, std::string(kSize, '.'));
    for (const Triangle& triangle : triangles) {
        Image target(kSize, kSize);
        SoftwareRasterizer rasterizer(target);
        RenderVertex corners[3];
        for (int i = 0; i < 3; ++i) {
            const Vec2 at = triangle.corners[static_cast<size_t>(reversed ? 2 - i : i)];
            const Color4B colour = fill == Fill::ShadedCorners ? Color4B(static_cast<uint8_t>(80 * i), 255, 255, 255)
                                                               : kFilled;
            const Vec2 texCoord = textured ? Vec2(at.x * texelsPerPixel / kSize, at.y * texelsPerPixel / kSize)
                                           : Vec2(0, 0);
            corners[i] = RenderVertex(at, colour, texCoord);
        }
        const int indices[3] = {0, 1, 2};
        rasterizer.drawTriangles(corners, indices, 3, textured ? &picture : nullptr, BlendFunc::DISABLE,
                                 PixelRect{0, 0, kSize, kSize});
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                if (target.pixelAt(x, y).a == 0) continue;
                char& cell = map[static_cast<size_t>(y)][static_cast<size_t>(x)];
                cell = cell == '.' ? triangle.name : '*';
            }
    }
    return map;
}

std::string show(const std::vector<std::string>& map) {
    std::string text;
    for (const std::string& row : map) text += "\n  " + row;
    return text;
}

TEST(FillRule, CentresOnSharedEdgesGoToExactlyOneTriangle) {
    const std::vector<FillCase> cases = {
        {"a square cut along the diagonal through the centres (k+0.5, k+0.5)",
         {{'U', {{{0.5f, 0.5f}, {6.5f, 0.5f}, {6.5f, 6.5f}}}},
          {'L', {{{0.5f, 0.5f}, {6.5f, 6.5f}, {0.5f, 6.5f}}}}},
         {"UUUUUU.",
          "LUUUUU.",
          "LLUUUU.",
          "LLLUUU.",
          "LLLLUU.",
          "LLLLLU.",
          "......."}},
        {"a diamond cut along a row of centres: the row goes to the lower half, whose top edge it is",
         {{'T', {{{0.5f, 3.5f}, {3.5f, 0.5f}, {6.5f, 3.5f}}}},
          {'B', {{{0.5f, 3.5f}, {6.5f, 3.5f}, {3.5f, 6.5f}}}}},
         {".......",
          "..TT...",
          ".TTTT..",
          "BBBBBB.",
          ".BBBB..",
          "..BB...",
          "......."}},
        {"a fan cut along a column of centres: the column goes to the right half, whose left edge it is",
         {{'A', {{{3.5f, 0.5f}, {3.5f, 6.5f}, {0.5f, 6.5f}}}},
          {'B', {{{3.5f, 0.5f}, {6.5f, 6.5f}, {3.5f, 6.5f}}}}},
         {".......",
          "...B...",
          "..AB...",
          "..ABB..",
          ".AABB..",
          ".AABBB.",
          "......."}},
        {"four triangles meeting on the centre of pixel (3, 3), both diagonals through centres",
         {{'N', {{{0.5f, 0.5f}, {6.5f, 0.5f}, {3.5f, 3.5f}}}},
          {'E', {{{6.5f, 0.5f}, {6.5f, 6.5f}, {3.5f, 3.5f}}}},
          {'S', {{{6.5f, 6.5f}, {0.5f, 6.5f}, {3.5f, 3.5f}}}},
          {'W', {{{0.5f, 6.5f}, {0.5f, 0.5f}, {3.5f, 3.5f}}}}},
         {"NNNNNN.",
          "WNNNNE.",
          "WWNNEE.",
          "WWWEEE.",
          "WWSSEE.",
          "WSSSSE.",
          "......."}},
    };
    for (const FillCase& c : cases) {
        for (const Fill fill : {Fill::OneColour, Fill::ShadedCorners, Fill::PictureOneToOne, Fill::PictureScaled}) {
            for (const bool reversed : {false, true}) {
                const std::vector<std::string> got = fillMap(c.triangles, reversed, fill);
                EXPECT_EQ(got, c.expected) << c.what << ", filled with " << nameOf(fill)
                                           << (reversed ? ", corners in reverse order" : "") << "\ngot:" << show(got)
                                           << "\nexpected:" << show(c.expected);
            }
        }
    }
}

} // namespace
