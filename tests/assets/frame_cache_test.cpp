// The frame cache: with the game's two atlases loaded, every frame the game names comes out of
// the engine's sprite-frame cache with its texture; the head atlas gives the twelve heads.

#include "AssetNames.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/SpriteFrameCache.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameCacheTest, EveryGameFrameComesFromTheCacheWithItsTexture) {
    assettest::useGeneratedResources();
    auto& cache = engine::SpriteFrameCache::getInstance();
    cache.removeSpriteFrames();
    for (const auto& atlas : assettest::gameAtlases()) EXPECT_GT(cache.addSpriteFramesWithFile(atlas), 0u) << atlas;
    for (const auto& name : assettest::gameFrames()) {
        const engine::SpriteFrame* frame = cache.getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_NE(frame->getTexture(), nullptr) << name;
        EXPECT_GT(frame->getOriginalSize().width, 0) << name;
    }
    EXPECT_EQ(cache.addSpriteFramesWithFile(assettest::headAtlas()), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_NE(cache.getSpriteFrameByName("head_" + std::to_string(i) + ".png"), nullptr) << i;
    }
    cache.removeSpriteFrames();
    // The frames were handed out autoreleased; no frame loop runs here to drain them.
    engine::AutoreleasePool::getInstance().clear();
}

} // namespace
