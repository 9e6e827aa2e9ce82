/*
 * Exercises loading a plist atlas into named sprite frames, looking them up, mapping them to
 * texture corners and dropping them again. The fixture writes one atlas picture and its plist
 * under a temporary resource root, and the tests then work through the shared cache object.
 * Because that cache is a singleton, the expected frame counts hold only if it is empty when a
 * test begins.
 */
#include "RenderTestSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

using namespace engine;
using rendertest::AtlasFrame;
using rendertest::ScopedResourceRoot;

namespace {

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        res.writePng("plist/atlas.png", rendertest::solidImage(64, 32, Color4B(9, 9, 9, 255)));
        // Each entry gives name, rectangle, turned flag, offset and untrimmed size. The last one
        // starts at x = 60 and is 10 wide, so it ends at 70, past the 64-pixel texture. The turned
        // one states its picture size, 30 x 8, but occupies 8 x 30 texels, ending at y = 30 and so
        // fitting the height of 32.
        res.writeText("plist/atlas.plist",
                      rendertest::atlasPlist(
                          {
                              {"plain.png", Rect(0, 0, 10, 20), false, Vec2(), Size()},
                              {"turned.png", Rect(10, 0, 30, 8), true, Vec2(), Size()},
                              {"trimmed.png", Rect(40, 0, 6, 4), false, Vec2(1, -2), Size(10, 12)},
                              {"outside.png", Rect(60, 0, 10, 10), false, Vec2(), Size()},
                          },
                          "atlas.png", Size(64, 32)));
    }
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
    static SpriteFrameCache& frames() { return SpriteFrameCache::getInstance(); }

    // Built before SetUp and destroyed after TearDown, so the files exist for the whole test.
    ScopedResourceRoot res;
};

TEST_F(SpriteFrameCacheTest, LoadsFramesWithRectTurnOffsetAndUntrimmedSize) {
    ScopedLogCapture capture;
    EXPECT_EQ(frames().addSpriteFramesWithFile("plist/atlas.plist"), 3u);
    // A frame reaching outside its texture is refused with a line, the rest load.
    EXPECT_TRUE(capture.contains("outside.png"));
    EXPECT_EQ(frames().getSpriteFrameByName("outside.png"), nullptr);

    SpriteFrame* plain = frames().getSpriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getRect(), Rect(0, 0, 10, 20));
    EXPECT_FALSE(plain->isRotated());
    // The plist gave an empty untrimmed size, so the rectangle's own 10 x 20 stands in.
    EXPECT_EQ(plain->getOriginalSize(), Size(10, 20));
    // The texture name in the plist is resolved against the plist's folder: atlas.png becomes
    // plist/atlas.png.
    EXPECT_EQ(plain->getTexture(), TextureCache::getInstance().getTextureForKey("plist/atlas.png"));

    SpriteFrame* turned = frames().getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    // The size stays that of the upright picture, not of the 8 x 30 region it is stored in.
    EXPECT_EQ(turned->getOriginalSize(), Size(30, 8));

    SpriteFrame* trimmed = frames().getSpriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getOffset(), Vec2(1, -2));
    EXPECT_EQ(trimmed->getOriginalSize(), Size(10, 12));
    EXPECT_EQ(frames().getSpriteFrameByName("nothing.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, TurnedFrameCornersMapThePictureBack) {
    frames().addSpriteFramesWithFile("plist/atlas.plist");
    Vec2 c[4];
    // Stored turned clockwise: the picture (30 x 8) covers 8 x 30 texels from (10, 0).
    frames().getSpriteFrameByName("turned.png")->textureCorners(c);
    EXPECT_EQ(c[0], Vec2(10.0f / 64, 0.0f));       // picture bottom-left: region top-left
    EXPECT_EQ(c[1], Vec2(10.0f / 64, 30.0f / 32)); // bottom-right: region bottom-left
    EXPECT_EQ(c[2], Vec2(18.0f / 64, 30.0f / 32)); // top-right: region bottom-right
    EXPECT_EQ(c[3], Vec2(18.0f / 64, 0.0f));       // top-left: region top-right
    frames().getSpriteFrameByName("plain.png")->textureCorners(c);
    // Texture v grows downwards, so the picture's bottom edge has the larger value, 20 / 32, and
    // its top edge 0.
    EXPECT_EQ(c[0], Vec2(0.0f, 20.0f / 32));
    EXPECT_EQ(c[2], Vec2(10.0f / 64, 0.0f));
}

TEST_F(SpriteFrameCacheTest, LoadingTwiceAddsNothingAndRemovingByFileDropsItsFrames) {
    EXPECT_EQ(frames().addSpriteFramesWithFile("plist/atlas.plist"), 3u);
    EXPECT_TRUE(frames().isSpriteFramesWithFileLoaded("plist/atlas.plist"));
    // A file already marked as loaded reports 0 new frames, and the count below stays at 3.
    EXPECT_EQ(frames().addSpriteFramesWithFile("plist/atlas.plist"), 0u);
    EXPECT_EQ(frames().frameCount(), 3u);
    frames().removeSpriteFramesFromFile("plist/atlas.plist");
    EXPECT_EQ(frames().frameCount(), 0u);
    EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("plist/atlas.plist"));
}

TEST_F(SpriteFrameCacheTest, MissingAtlasOrTextureAddsNothing) {
    // This plist is well formed but names a picture that was never written, so its frame must not
    // be registered without a texture.
    res.writeText("plist/notexture.plist", rendertest::atlasPlist({{"x.png", Rect(0, 0, 1, 1)}}, "gone.png", Size(1, 1)));
    res.writeText("plist/garbage.plist", "<plist><dict>");
    ScopedLogCapture capture;
    EXPECT_EQ(frames().addSpriteFramesWithFile("plist/none.plist"), 0u);
    EXPECT_EQ(frames().addSpriteFramesWithFile("plist/notexture.plist"), 0u);
    EXPECT_EQ(frames().addSpriteFramesWithFile("plist/garbage.plist"), 0u);
    EXPECT_EQ(frames().frameCount(), 0u);
    EXPECT_TRUE(capture.contains("none.plist"));
    EXPECT_TRUE(capture.contains("notexture.plist"));
}

TEST_F(SpriteFrameCacheTest, UnusedFramesAreReleased) {
    frames().addSpriteFramesWithFile("plist/atlas.plist");
    RefPtr<SpriteFrame> kept = frames().getSpriteFrameByName("plain.png");
    // The pool must let go first, or its references could make the frames still look used.
    // Afterwards plain.png has the extra reference in kept, so one of the three frames survives.
    AutoreleasePool::getInstance().clear();
    frames().removeUnusedSpriteFrames();
    EXPECT_EQ(frames().frameCount(), 1u);
    EXPECT_EQ(frames().getSpriteFrameByName("plain.png"), kept.get());
}

} // namespace
