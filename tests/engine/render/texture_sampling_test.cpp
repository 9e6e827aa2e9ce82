// How the rasteriser samples textures (filtered when scaled or turned, nearest when drawn 1:1),
// what a blend pair means for our straight-alpha sources, the edge colours textures carry in
// their clear border, and the 1:1 alignment the window path applies.

#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/TexelMapping.h"
#include "engine/resource/EdgeBleed.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// A quad in target pixels (y down) from (x0, y0) to (x1, y1), in the renderer's corner order,
// with texture coordinates from uv0 (at x0, y1) to uv1 (at x1, y0), optionally turned about its
// centre.
struct Quad {
    RenderVertex v[4];
    int indices[6] = {0, 1, 2, 0, 2, 3};
    Quad(float x0, float y0, float x1, float y1, Color4B color = Color4B(255, 255, 255, 255), float degrees = 0) {
        const Vec2 corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
        const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        const float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
        for (int i = 0; i < 4; ++i) {
            const float dx = corners[i].x - cx, dy = corners[i].y - cy;
            v[i] = RenderVertex(Vec2(cx + c * dx - s * dy, cy + s * dx + c * dy), color, uv[i]);
        }
    }
    void draw(Image& target, const Image* texture, const BlendFunc& blend = BlendFunc::ALPHA_NON_PREMULTIPLIED) const {
        SoftwareRasterizer(target).drawTriangles(v, indices, 6, texture, blend,
                                                 PixelRect{0, 0, target.width(), target.height()});
    }
};

TEST(TextureSampling, EnlargedTextureIsFilteredBetweenTexelCentresAndClampedAtItsEdges) {
    Image texture(2, 1);
    texture.setPixel(0, 0, Color4B(0, 0, 0, 255));
    texture.setPixel(1, 0, Color4B(255, 255, 255, 255));
    Image target(8, 1, Color4B(9, 9, 9, 255));
    Quad(0, 0, 8, 1).draw(target, &texture);
    // Pixel centres at texel coordinates 0.125, 0.375, ..., 1.875; texel centres at 0.5 and 1.5.
    const int expected[8] = {0, 0, 32, 96, 159, 223, 255, 255};
    for (int x = 0; x < 8; ++x) EXPECT_NEAR(target.pixelAt(x, 0).r, expected[x], 1) << x;
}

TEST(TextureSampling, OneToOneSpritesAreSampledNearestAlsoOffThePixelGrid) {
    Image texture(4, 1);
    const Color4B colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    for (int x = 0; x < 4; ++x) texture.setPixel(x, 0, colours[x]);
    for (float offset : {0.0f, 0.3f, 0.5f, 0.8f}) {
        Image target(8, 1, Color4B(0, 0, 0, 255));
        Quad(1 + offset, 0, 5 + offset, 1).draw(target, &texture);
        int seen = 0;
        for (int x = 0; x < 8; ++x) {
            const Color4B got = target.pixelAt(x, 0);
            if (got == Color4B(0, 0, 0, 255)) continue;
            EXPECT_EQ(got, colours[seen]) << "offset " << offset << " pixel " << x; // one texel, never a mix
            ++seen;
        }
        EXPECT_EQ(seen, 4) << offset;
    }
}

TEST(TextureSampling, TurnedSpritesAreFilteredAlongTheirEdges) {
    // A grey-scale checker: filtered pixels are greys between the two, never other colours.
    Image checker(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) checker.setPixel(x, y, (x + y) % 2 ? Color4B(200, 200, 200, 255) : Color4B(40, 40, 40, 255));
    Image target(64, 64, Color4B(0, 0, 0, 255));
    Quad(8, 8, 56, 56, Color4B(255, 255, 255, 255), 7).draw(target, &checker);
    int between = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Color4B c = target.pixelAt(x, y);
            EXPECT_TRUE(c.r == c.g && c.g == c.b);
            if (c.r > 45 && c.r < 195) ++between;
        }
    EXPECT_GT(between, 500); // stairs would leave only the two greys
}

TEST(TextureSampling, PremultipliedPairsMeanTheStraightOnesForOurSources) {
    struct Case {
        BlendFunc asked;
        BlendFunc means;
    };
    const Case cases[] = {
        {BlendFunc::ALPHA_PREMULTIPLIED, BlendFunc::ALPHA_NON_PREMULTIPLIED},
        {BlendFunc{blend::ONE, blend::ONE}, BlendFunc::ADDITIVE},
        {BlendFunc::DISABLE, BlendFunc::DISABLE},
        {BlendFunc{blend::ONE, blend::ONE_MINUS_SRC_COLOR}, BlendFunc{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_COLOR}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.asked.forStraightSources(), c.means);
        Image asked(4, 4, Color4B(20, 60, 200, 255)), means(4, 4, Color4B(20, 60, 200, 255));
        Quad(0, 0, 4, 4, Color4B(250, 120, 30, 128)).draw(asked, nullptr, c.asked);
        Quad(0, 0, 4, 4, Color4B(250, 120, 30, 128)).draw(means, nullptr, c.means);
        EXPECT_EQ(asked.pixelAt(1, 1), means.pixelAt(1, 1)) << c.asked.src << "/" << c.asked.dst;
    }
}

TEST(EdgeBleed, ClearPixelsBesideVisibleOnesTakeTheirColourAndStayClear) {
    Image image(5, 5, Color4B(0, 0, 0, 0));
    image.setPixel(2, 2, Color4B(200, 100, 50, 255));
    image.setPixel(3, 2, Color4B(0, 0, 250, 51)); // faint: counts a fifth as much
    bleedEdgeColours(image);
    EXPECT_EQ(image.pixelAt(1, 2), Color4B(200, 100, 50, 0)); // only the opaque one beside it
    EXPECT_EQ(image.pixelAt(2, 1), Color4B(167, 83, 83, 0));  // both, by alpha
    EXPECT_EQ(image.pixelAt(4, 2), Color4B(0, 0, 250, 0));
    EXPECT_EQ(image.pixelAt(0, 0), Color4B(0, 0, 0, 0));        // two away: untouched
    EXPECT_EQ(image.pixelAt(2, 2), Color4B(200, 100, 50, 255)); // visible pixels kept
    EXPECT_EQ(image.pixelAt(3, 2), Color4B(0, 0, 250, 51));
}

TEST(TexelMapping, OneToOneQuadsMoveOntoTexelCentresOthersStay) {
    // 1:1 at a quarter-pixel offset: moved by a quarter pixel so pixel centres sit on texel
    // centres (u = 0.5 at the first pixel centre).
    Quad atQuarter(10.25f, 4.75f, 14.25f, 6.75f);
    for (RenderVertex& v : atQuarter.v) v.texCoord = Vec2(v.texCoord.x * 0.5f, v.texCoord.y * 0.25f); // 4 x 2 of an 8 x 8
    ASSERT_TRUE(alignOneToOneQuad(atQuarter.v, 8, 8));
    EXPECT_FLOAT_EQ(atQuarter.v[3].position.x, 10.0f);
    EXPECT_FLOAT_EQ(atQuarter.v[3].position.y, 5.0f);
    EXPECT_FLOAT_EQ(atQuarter.v[1].position.x, 14.0f);
    EXPECT_FLOAT_EQ(atQuarter.v[1].position.y, 7.0f);

    Quad enlarged(10.25f, 4.75f, 18.25f, 8.75f); // 2:1
    for (RenderVertex& v : enlarged.v) v.texCoord = Vec2(v.texCoord.x * 0.5f, v.texCoord.y * 0.25f);
    EXPECT_FALSE(alignOneToOneQuad(enlarged.v, 8, 8));
    EXPECT_FLOAT_EQ(enlarged.v[3].position.x, 10.25f);
    Quad turned(10, 4, 14, 6, Color4B(255, 255, 255, 255), 10);
    EXPECT_FALSE(alignOneToOneQuad(turned.v, 4, 2));
}

} // namespace
