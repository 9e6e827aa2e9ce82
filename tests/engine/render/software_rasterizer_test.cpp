/*
 * Sends quads through a Renderer and checks both the batches it builds and the pixels a
 * SoftwareRasterizer makes of them. The Renderer gathers vertices, indices and batches after
 * beginFrame; drawAll then plays the batches in order into an Image, whose pixels are compared
 * with values worked out by hand. Pixel size and design size are equal in these tests, so one
 * design point is one pixel. Design y points up while image rows run down, so expected rows are
 * counted from the top. Each test builds its own renderer and target and shares no state with the
 * others.
 */
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRasterizer.h"
#include "support/AssertionLines.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr Color4B kBlack(0, 0, 0, 255);
constexpr Color4B kWhite(255, 255, 255, 255);

// One quad from (x0, y0) to (x1, y1) in node space, texture corners from uv0 (bottom-left) to
// uv1 (top-right).
void quad(RenderVertex out[4], float x0, float y0, float x1, float y1, Color4B color,
          Vec2 uvBottomLeft = {0, 1}, Vec2 uvTopRight = {1, 0}) {
    // The corners run bottom-left, bottom-right, top-right, top-left. By default v is 1 at the
    // bottom because v grows downwards along the picture's rows.
    out[0] = RenderVertex({x0, y0}, color, {uvBottomLeft.x, uvBottomLeft.y});
    out[1] = RenderVertex({x1, y0}, color, {uvTopRight.x, uvBottomLeft.y});
    out[2] = RenderVertex({x1, y1}, color, {uvTopRight.x, uvTopRight.y});
    out[3] = RenderVertex({x0, y1}, color, {uvBottomLeft.x, uvTopRight.y});
}

// Indices count from their batch's first vertex, so the vertex pointer is moved there for each
// batch. The batch's own texture pointer is merely tested for null; the pixels come from the one
// image passed in, which therefore serves every textured batch.
void drawAll(const Renderer& renderer, Image& target, const Image* texture) {
    SoftwareRasterizer rasterizer(target);
    for (const RenderBatch& batch : renderer.batches())
        rasterizer.drawTriangles(renderer.vertices().data() + batch.firstVertex,
                                 renderer.indices().data() + batch.firstIndex, batch.indexCount,
                                 batch.texture != nullptr ? texture : nullptr, batch.blend, batch.clip);
}

// Counts the pixels of the colour; reports the bounding box of them.
int countPixels(const Image& image, Color4B color, PixelRect* box = nullptr) {
    // Without a match the box keeps values derived from these starting numbers, so it is
    // meaningful only when the count is above zero.
    int count = 0, minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelAt(x, y) == color) {
                ++count;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (box != nullptr) *box = PixelRect{minX, minY, maxX - minX + 1, maxY - minY + 1};
    return count;
}

TEST(SoftwareRasterizer, BoxFillsExactlyThePixelsWhoseCentresItCovers) {
    // Design 40 x 30 drawn onto 40 x 30 pixels: design y up becomes pixel y down.
    struct Case {
        float x0, y0, x1, y1;
        PixelRect expected;
    };
    // Pixel n has its centre at n + 0.5. From 10.4 to 20.6 the centres 10.5 to 20.5 are inside, 11
    // pixels; from 10.6 to 20.4 they are 11.5 to 19.5, 9 pixels. Design y 5 to 15 becomes rows 30
    // - 15 = 15 to 24. The last box keeps just its part inside the target, columns 0 to 2 and rows
    // 28 and 29.
    const Case cases[] = {
        {10, 5, 20, 15, PixelRect{10, 15, 10, 10}},
        {10.4f, 5, 20.6f, 15, PixelRect{10, 15, 11, 10}}, // 10.5 and 20.5 are the centres
        {10.6f, 5, 20.4f, 15, PixelRect{11, 15, 9, 10}},
        {-5, -5, 3, 2, PixelRect{0, 28, 3, 2}}, // clipped by the target
    };
    for (const Case& c : cases) {
        Renderer renderer;
        renderer.beginFrame(40, 30, Size(40, 30));
        RenderVertex v[4];
        quad(v, c.x0, c.y0, c.x1, c.y1, kWhite);
        renderer.drawQuad(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, v, AffineTransform::IDENTITY);
        Image target(40, 30, kBlack);
        drawAll(renderer, target, nullptr);
        PixelRect box;
        int count = countPixels(target, kWhite, &box);
        // The box and the count together prove a full rectangle: a hole would lower the count
        // without changing the box.
        EXPECT_EQ(box, c.expected) << c.x0 << "," << c.x1;
        EXPECT_EQ(count, c.expected.width * c.expected.height);
    }
}

TEST(SoftwareRasterizer, RotatedQuadsShareEdgesWithoutGapsOrDoubleBlending) {
    // Two half-transparent quads side by side, turned: the shared edge (and each quad's own
    // diagonal) must be drawn once, so no pixel gets the doubled colour and none inside is
    // skipped.
    const Color4B once(128, 128, 128, 255);
    // White at alpha 128 over black gives 128. A pixel blended twice would reach about 192, so it
    // equals neither permitted colour and counts as wrong.
    for (float degrees : {7.0f, 30.0f, 45.0f, 63.5f, 90.0f, 135.0f}) {
        Renderer renderer;
        renderer.beginFrame(64, 64, Size(64, 64));
        // The quads are turned about their shared bottom corner at the local origin, which is then
        // moved to (32, 24.3).
        AffineTransform turn = AffineTransform::translation(32, 24.3f).after(AffineTransform::rotationClockwise(degrees));
        RenderVertex left[4], right[4];
        quad(left, -15, 0, 0, 20, Color4B(255, 255, 255, 128));
        quad(right, 0, 0, 15, 20, Color4B(255, 255, 255, 128));
        renderer.drawQuad(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, left, turn);
        renderer.drawQuad(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, right, turn);
        Image target(64, 64, kBlack);
        drawAll(renderer, target, nullptr);
        AffineTransform toLocal = turn.inverted();
        int wrong = 0, covered = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                Color4B p = target.pixelAt(x, y);
                if (p != once && p != kBlack) ++wrong;
                if (p == once) ++covered;
                // Pixel centres well inside the union must be covered (design y is 64 - row).
                Vec2 local = toLocal.apply(Vec2(x + 0.5f, 64 - (y + 0.5f)));
                // The union spans x -15 to 15 and y 0 to 20 in local space. One unit is left out
                // along the border, where a pixel's centre may fall on either side of the edge.
                if (local.x > -14 && local.x < 14 && local.y > 1 && local.y < 19 && p != once) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << degrees;
        // The two quads cover 30 x 20 = 600 square units; the tolerance allows for border pixels
        // at different angles.
        EXPECT_NEAR(covered, 600, 45) << degrees;
    }
}

TEST(SoftwareRasterizer, SamplesTexturesAndModulatesByColour) {
    Image texture(2, 2);
    texture.setPixel(0, 0, Color4B(255, 0, 0, 255));   // top-left
    texture.setPixel(1, 0, Color4B(0, 255, 0, 255));   // top-right
    texture.setPixel(0, 1, Color4B(0, 0, 255, 255));   // bottom-left
    texture.setPixel(1, 1, Color4B(255, 255, 255, 0)); // bottom-right, clear
    Renderer renderer;
    renderer.beginFrame(8, 8, Size(8, 8));
    RenderVertex v[4];
    quad(v, 0, 0, 8, 8, Color4B(255, 255, 255, 255));
    // The image's address serves as a mere tag for a texture. It is no Texture2D, so this works
    // only as long as nothing reads through the pointer; the rasterizer gets the real image from
    // drawAll.
    renderer.drawQuad(reinterpret_cast<const Texture2D*>(&texture), BlendFunc::ALPHA_NON_PREMULTIPLIED, v,
                      AffineTransform::IDENTITY);
    Image target(8, 8, Color4B(10, 20, 30, 255));
    drawAll(renderer, target, &texture);
    // Each texel covers 4 pixels. The centre of pixel 0 falls at 0.5 / 4 = 0.125 texels, before
    // the first texel's centre at 0.5, so there is no neighbour to mix in and the colour is exact.
    EXPECT_EQ(target.pixelAt(0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(target.pixelAt(7, 0), Color4B(0, 255, 0, 255));
    EXPECT_EQ(target.pixelAt(0, 7), Color4B(0, 0, 255, 255)); // corners clamp to their texel
    // The bottom-right texel has alpha 0, so the target's own colour stays.
    EXPECT_EQ(target.pixelAt(7, 7), Color4B(10, 20, 30, 255));

    // Half red, half transparent colour: the texel is multiplied, then blended over.
    Renderer tinted;
    tinted.beginFrame(8, 8, Size(8, 8));
    quad(v, 0, 0, 8, 8, Color4B(255, 0, 0, 128));
    tinted.drawQuad(reinterpret_cast<const Texture2D*>(&texture), BlendFunc::ALPHA_NON_PREMULTIPLIED, v,
                    AffineTransform::IDENTITY);
    Image second(8, 8, kBlack);
    drawAll(tinted, second, &texture);
    // Red times red stays 255, and alpha 128 over black makes it 128. The green texel times red is
    // black, so the other corner stays black.
    EXPECT_EQ(second.pixelAt(0, 0), Color4B(128, 0, 0, 255));
    EXPECT_EQ(second.pixelAt(7, 0), Color4B(0, 0, 0, 255));
}

TEST(SoftwareRasterizer, BlendFunctions) {
    struct Case {
        BlendFunc blend;
        Color4B target;
        Color4B source;
        Color4B expected;
    };
    // Worked for red: the alpha blend gives 200 * 64 / 255 + 100 * 191 / 255 = 125, and the
    // additive one 200 * 128 / 255 + 100 = 200. DISABLE copies the source, alpha included.
    // DST_COLOR with ZERO multiplies the two colours, 255 * 128 / 255 = 128. In the last case a
    // plain alpha blend would darken red to 200 * 100 / 255 = 78; the expected result keeps 200.
    const Case cases[] = {
        {BlendFunc::ALPHA_NON_PREMULTIPLIED, Color4B(100, 100, 100, 255), Color4B(200, 0, 50, 64), Color4B(125, 75, 87, 255)},
        {BlendFunc::ADDITIVE, Color4B(100, 100, 100, 255), Color4B(200, 200, 255, 128), Color4B(200, 200, 228, 255)},
        {BlendFunc::DISABLE, Color4B(100, 100, 100, 255), Color4B(1, 2, 3, 4), Color4B(1, 2, 3, 4)},
        {BlendFunc{blend::DST_COLOR, blend::ZERO}, Color4B(128, 255, 0, 255), Color4B(255, 128, 255, 255), Color4B(128, 128, 0, 255)},
        // Over a transparent target the colour stays the source's, alpha becomes the source's.
        {BlendFunc::ALPHA_NON_PREMULTIPLIED, Color4B(0, 0, 0, 0), Color4B(200, 100, 50, 100), Color4B(200, 100, 50, 100)},
    };
    for (const Case& c : cases) {
        Renderer renderer;
        renderer.beginFrame(4, 4, Size(4, 4));
        RenderVertex v[4];
        quad(v, 0, 0, 4, 4, c.source);
        renderer.drawQuad(nullptr, c.blend, v, AffineTransform::IDENTITY);
        Image target(4, 4, c.target);
        drawAll(renderer, target, nullptr);
        Color4B got = target.pixelAt(1, 1);
        // One step of difference is allowed for rounding. The quad fills the target evenly, so one
        // pixel stands for the rest.
        EXPECT_NEAR(got.r, c.expected.r, 1) << c.blend.src << "/" << c.blend.dst;
        EXPECT_NEAR(got.g, c.expected.g, 1) << c.blend.src << "/" << c.blend.dst;
        EXPECT_NEAR(got.b, c.expected.b, 1) << c.blend.src << "/" << c.blend.dst;
        EXPECT_NEAR(got.a, c.expected.a, 1) << c.blend.src << "/" << c.blend.dst;
    }
}

TEST(Renderer, MergesNeighboursWithTheSameStateAndKeepsOrder) {
    Image a(1, 1), b(1, 1);
    auto* texA = reinterpret_cast<const Texture2D*>(&a);
    auto* texB = reinterpret_cast<const Texture2D*>(&b);
    Renderer renderer;
    renderer.beginFrame(10, 10, Size(10, 10));
    RenderVertex v[4];
    quad(v, 0, 0, 1, 1, kWhite);
    renderer.drawQuad(texA, BlendFunc::ALPHA_NON_PREMULTIPLIED, v, AffineTransform::IDENTITY);
    renderer.drawQuad(texA, BlendFunc::ALPHA_NON_PREMULTIPLIED, v, AffineTransform::IDENTITY);
    renderer.drawQuad(texA, BlendFunc::ADDITIVE, v, AffineTransform::IDENTITY);
    renderer.drawQuad(texB, BlendFunc::ADDITIVE, v, AffineTransform::IDENTITY);
    // The next quad has the same texture and blend as the one before it, so the clip alone must
    // start a new batch.
    renderer.pushClipRect(Rect(0, 0, 5, 5), AffineTransform::IDENTITY);
    renderer.drawQuad(texB, BlendFunc::ADDITIVE, v, AffineTransform::IDENTITY);
    renderer.popClipRect();
    // Texture, blend and clip match the first batch again, but joining it would draw this quad
    // before the ones in between.
    renderer.drawQuad(texA, BlendFunc::ALPHA_NON_PREMULTIPLIED, v, AffineTransform::IDENTITY);

    const auto& batches = renderer.batches();
    // Six quads give five batches because only the first two merge, into 8 vertices and 12
    // indices.
    ASSERT_EQ(batches.size(), 5u);
    EXPECT_EQ(batches[0].indexCount, 12u);
    EXPECT_EQ(batches[0].vertexCount, 8u);
    EXPECT_EQ(batches[1].blend, BlendFunc::ADDITIVE);
    EXPECT_EQ(batches[2].texture, texB);
    // The clip reaches from design y 0 to 5 in a frame 10 high, which is rows 5 to 9.
    EXPECT_EQ(batches[3].clip, (PixelRect{0, 5, 5, 5}));
    EXPECT_EQ(batches[4].texture, texA);
    // Five quads of 4 vertices come before it, 5 * 4 = 20.
    EXPECT_EQ(batches[4].firstVertex, 20u);
    // Indices of a batch start at its own first vertex.
    EXPECT_EQ(renderer.indices()[batches[0].firstIndex + 6], 4);
    // The index starts again at 0 rather than 20, which is why drawAll offsets the vertex pointer.
    EXPECT_EQ(renderer.indices()[batches[4].firstIndex], 0);
}

TEST(Renderer, ClipLimitsDrawingAndNestedClipsIntersect) {
    Renderer renderer;
    renderer.beginFrame(20, 20, Size(20, 20));
    renderer.pushClipRect(Rect(2, 2, 10, 10), AffineTransform::IDENTITY);
    // The transform moves this rectangle to x 4 to 9. Intersected with the outer clip of 2 to 12
    // both ways, it leaves x 4 to 9 and y 2 to 12: 5 x 10 = 50 pixels, starting at row 20 - 12 =
    // 8.
    renderer.pushClipRect(Rect(0, 0, 5, 20), AffineTransform::translation(4, 0));
    RenderVertex v[4];
    quad(v, 0, 0, 20, 20, kWhite);
    renderer.drawQuad(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, v, AffineTransform::IDENTITY);
    // Both clips are popped before rasterizing, so the quad must carry the clip that held when it
    // was drawn.
    renderer.popClipRect();
    renderer.popClipRect();
    Image target(20, 20, kBlack);
    drawAll(renderer, target, nullptr);
    PixelRect box;
    EXPECT_EQ(countPixels(target, kWhite, &box), 50);
    EXPECT_EQ(box, (PixelRect{4, 8, 5, 10}));
}

TEST(Renderer, RefusesBadIndicesWithAnAssertionLine) {
    testsupport::ExpectAssertionLines expectedAssertion;
    Renderer renderer;
    renderer.beginFrame(10, 10, Size(10, 10));
    RenderVertex v[3];
    // With three vertices the highest valid index is 2. One bad index refuses the whole call, so
    // neither a batch nor its vertices may remain.
    const uint32_t bad[3] = {0, 1, 3};
    renderer.drawTriangles(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, v, 3, bad, 3, AffineTransform::IDENTITY);
    EXPECT_TRUE(renderer.batches().empty());
    EXPECT_TRUE(renderer.vertices().empty());
}

} // namespace
