/*
 * Exercises the texture cache's direct and background loading, its release of unused textures, and
 * a texture's grey copy. A background request registers a callback, the file is decoded off the
 * main thread, and the result is delivered when the main thread drains its queue. Tests therefore
 * wait for the decode and then drain, and check between those two steps that no callback has run
 * yet. The cache, the queue and the autorelease pool are singletons shared by the tests, so the
 * fixture empties the queue before each test and settles outstanding work after it.
 */
#include "RenderTestSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <thread>

using namespace engine;
using rendertest::ScopedResourceRoot;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Work left over from an earlier test must not run during this one's drains.
        MainThreadQueue::getInstance().clear();
        res.writePng("a.png", rendertest::solidImage(4, 2, Color4B(255, 0, 0, 255)));
        res.writePng("b.png", rendertest::solidImage(3, 3, Color4B(0, 255, 0, 255)));
        // This file exists but cannot be decoded, which separates a decode failure from a missing
        // file.
        res.writeText("broken.png", "not a picture at all");
    }
    void TearDown() override {
        // Waiting comes before draining so that whatever the worker posts is already in the queue;
        // draining first could leave a delivery behind for later.
        cache().waitForBackgroundLoads();
        MainThreadQueue::getInstance().drain();
        AutoreleasePool::getInstance().clear();
    }
    static TextureCache& cache() { return TextureCache::getInstance(); }
    // Lets the worker finish and runs what it posted, as one frame of the Director would.
    static void finishBackgroundLoads() {
        cache().waitForBackgroundLoads();
        MainThreadQueue::getInstance().drain();
    }

    ScopedResourceRoot res;
};

TEST_F(TextureCacheTest, SynchronousLoadsAreSharedAndMissingFilesAreNull) {
    Texture2D* a = cache().addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPixelsWide(), 4);
    EXPECT_EQ(a->getPixelsHigh(), 2);
    EXPECT_EQ(cache().addImage("a.png"), a);
    // The full path and the relative name lead to the same entry, so one file is not loaded twice
    // under two spellings.
    EXPECT_EQ(cache().addImage(res.fullPath("a.png")), a);
    EXPECT_EQ(cache().getTextureForKey("a.png"), a);

    ScopedLogCapture capture;
    EXPECT_EQ(cache().addImage("missing.png"), nullptr);
    EXPECT_EQ(cache().addImage("broken.png"), nullptr);
    EXPECT_TRUE(capture.contains("missing.png"));
    // Neither failed load leaves an entry behind; a.png is the one texture counted.
    EXPECT_EQ(cache().textureCount(), 1u);
}

TEST_F(TextureCacheTest, UnusedTexturesAreReleasedAndUsedOnesKept) {
    RefPtr<Texture2D> held = cache().addImage("a.png");
    cache().addImage("b.png");
    // The pool's references have to go before the sweep. Then b.png is held by nothing but the
    // cache, while held still keeps a.png.
    AutoreleasePool::getInstance().clear();
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().textureCount(), 1u);
    EXPECT_EQ(cache().getTextureForKey("a.png"), held.get());
    EXPECT_EQ(cache().getTextureForKey("b.png"), nullptr);
}

TEST_F(TextureCacheTest, BackgroundLoadCompletesOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    Texture2D* received = nullptr;
    std::thread::id calledOn;
    int calls = 0;
    cache().addImageAsync("b.png", [&](Texture2D* texture) {
        received = texture;
        calledOn = std::this_thread::get_id();
        ++calls;
    });
    // Nothing runs until the main thread drains its queue, however long the decode takes.
    cache().waitForBackgroundLoads();
    EXPECT_EQ(calls, 0);
    MainThreadQueue::getInstance().drain();
    ASSERT_EQ(calls, 1);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(calledOn, mainThread);
    EXPECT_EQ(received->getPixelsWide(), 3);
    EXPECT_EQ(received, cache().getTextureForKey("b.png"));

    // Already cached: still answered from the queue, never inside the call.
    int cachedCalls = 0;
    // Adding 100 for a wrong texture means a final total of 1 proves both a single call and the
    // right pointer.
    cache().addImageAsync("b.png", [&](Texture2D* texture) { cachedCalls += texture == received ? 1 : 100; });
    EXPECT_EQ(cachedCalls, 0);
    MainThreadQueue::getInstance().drain();
    EXPECT_EQ(cachedCalls, 1);
}

TEST_F(TextureCacheTest, UnboundCallbacksNeverRunEvenAfterTheDecodeFinished) {
    int first = 0, second = 0, other = 0;
    // The addresses of these two ints serve as owner tokens; their values play no part.
    int ownerA = 0, ownerB = 0;
    cache().addImageAsync(
        "a.png", [&](Texture2D*) { ++first; }, &ownerA);
    cache().addImageAsync(
        "a.png", [&](Texture2D*) { ++second; }, &ownerB);
    cache().addImageAsync(
        "b.png", [&](Texture2D*) { ++other; }, &ownerA);
    cache().waitForBackgroundLoads();
    // The decode is done and its result queued; the owner goes away before the frame runs it.
    cache().unbindImageAsync("a.png", &ownerA);
    // Three callbacks were registered. Unbinding matches file and owner together, so ownerA loses
    // its a.png callback but keeps the one for b.png, and ownerB is unaffected: two remain.
    EXPECT_EQ(cache().pendingCallbackCount(), 2u);
    MainThreadQueue::getInstance().drain();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(other, 1);

    // Unbinding by file drops every callback for it; the texture is still cached.
    int late = 0;
    // Without emptying the cache, a.png would be answered as already cached and the request would
    // not go through a new decode.
    cache().removeAllTextures();
    cache().addImageAsync("a.png", [&](Texture2D*) { ++late; });
    cache().unbindImageAsync("a.png");
    finishBackgroundLoads();
    EXPECT_EQ(late, 0);
    EXPECT_NE(cache().getTextureForKey("a.png"), nullptr);
}

TEST_F(TextureCacheTest, ResultsSurviveAnEmptiedMainThreadQueue) {
    int first = 0, second = 0;
    cache().addImageAsync("a.png", [&](Texture2D* t) { first += t != nullptr ? 1 : 100; });
    cache().waitForBackgroundLoads();
    // An engine reset drops queued work, the delivery of this decode with it.
    MainThreadQueue::getInstance().clear();
    MainThreadQueue::getInstance().drain();
    // The callback is still registered although its delivery was dropped, so it is merely
    // unanswered at this point.
    EXPECT_EQ(first, 0);
    // The next request for the file still gets an answer, and so does the first one.
    cache().addImageAsync("a.png", [&](Texture2D* t) { second += t != nullptr ? 1 : 100; });
    // No wait is needed, since the decode finished earlier. The second request queues a new
    // delivery, and that one serves both callbacks.
    MainThreadQueue::getInstance().drain();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(TextureCacheTest, FailedBackgroundLoadsAnswerWithNull) {
    ScopedLogCapture capture;
    int calls = 0;
    // A non-null marker that is never dereferenced, so finding null later proves the callback
    // itself stored it.
    Texture2D* missing = reinterpret_cast<Texture2D*>(1);
    Texture2D* broken = reinterpret_cast<Texture2D*>(1);
    cache().addImageAsync("missing.png", [&](Texture2D* t) { missing = t; ++calls; });
    cache().addImageAsync("broken.png", [&](Texture2D* t) { broken = t; ++calls; });
    finishBackgroundLoads();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(broken, nullptr);
    // Failed loads must also take their callbacks off the pending list.
    EXPECT_EQ(cache().pendingCallbackCount(), 0u);
}

// Runs without the fixture, so it clears the autorelease pool itself at the end.
TEST(Texture2D, GreyCopyIsMadeOnceAndDroppedWhenThePixelsChange) {
    RefPtr<Texture2D> texture = Texture2D::createWithImage(rendertest::solidImage(2, 2, Color4B(255, 0, 0, 200)));
    ASSERT_TRUE(texture);
    Texture2D* grey = texture->getGreyTexture();
    EXPECT_NE(grey, texture.get());
    EXPECT_EQ(texture->getGreyTexture(), grey);
    // A grey texture is its own grey copy, so asking repeatedly does not build a chain of copies.
    EXPECT_EQ(grey->getGreyTexture(), grey);
    // Agrees with the usual luma weight for red: 255 x 0.299 = 76.2, giving 76. Alpha is carried
    // over unchanged.
    EXPECT_EQ(grey->getImage().pixelAt(0, 0), Color4B(76, 76, 76, 200));
    uint64_t version = texture->getVersion();
    texture->updateImage(rendertest::solidImage(2, 2, Color4B(0, 0, 255, 255)));
    EXPECT_GT(texture->getVersion(), version);
    // The old copy would still read 76 here. Blue gives 255 x 0.114 = 29.1, so 29 shows the copy
    // was rebuilt from the new pixels.
    EXPECT_EQ(texture->getGreyTexture()->getImage().pixelAt(0, 0), Color4B(29, 29, 29, 255));
    EXPECT_EQ(Texture2D::createWithImage(Image()), nullptr);
    AutoreleasePool::getInstance().clear();
}

} // namespace
