// The top-left fill rule of the triangle path, pixel by pixel. Every case puts shared edges and
// diagonals exactly through pixel centres, where only the rule decides who fills a pixel: a
// centre on a top edge (horizontal, inside below) or a left edge belongs to the triangle, a
// centre on a right or bottom edge does not. Each triangle is drawn on its own through
// drawTriangles with three indices, so the box fast path never sees it; the map then shows
// which triangle filled each pixel ('.' none, '*' more than one).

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

// Draws each triangle into a picture of its own, in the given or the reversed winding.
std::vector<std::string> fillMap(const std::vector<Triangle>& triangles, bool reversed) {
    std::vector<std::string> map(kSize, std::string(kSize, '.'));
    for (const Triangle& triangle : triangles) {
        Image target(kSize, kSize);
        SoftwareRasterizer rasterizer(target);
        RenderVertex corners[3];
        for (int i = 0; i < 3; ++i) {
            corners[i] = RenderVertex(triangle.corners[static_cast<size_t>(reversed ? 2 - i : i)], kFilled, {0, 0});
        }
        const int indices[3] = {0, 1, 2};
        rasterizer.drawTriangles(corners, indices, 3, nullptr, BlendFunc::DISABLE, PixelRect{0, 0, kSize, kSize});
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                if (target.pixelAt(x, y) != kFilled) continue;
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
        for (const bool reversed : {false, true}) {
            const std::vector<std::string> got = fillMap(c.triangles, reversed);
            EXPECT_EQ(got, c.expected) << c.what << (reversed ? ", corners in reverse order" : "")
                                       << "\ngot:" << show(got) << "\nexpected:" << show(c.expected);
        }
    }
}

} // namespace
