/*
 * Runs particle effects through the director's main loop and checks how long they live, what they
 * draw and where their texture comes from. burstPlist builds the effect text, which a test either
 * writes under the resource root and loads by path, or parses and hands to create() directly. The
 * fixture puts a new scene on the director, and step() then advances time in whole frames of 1/60
 * s. For drawing, a test visits the scene with a Renderer of its own and reads the batches or
 * vertices back.
 */
#include "engine/scene/ParticleSystemQuad.h"

#include "engine/core/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resource/Image.h"
#include "engine/resource/Plist.h"
#include "engine/render/TextureCache.h"
#include "engine/core/Scene.h"
#include "support/ScopedResourceRoot.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::ParticleSystemQuad;
using engine::Vec2;

// The figures fit together: 200 particles a second for 0.1 s make 20, which is also maxParticles,
// and each lives 0.3 s. The frame limits in the first test rest on these times. The extra text
// goes in just before the dictionary closes, so it must hold complete key and value pairs.
std::string burstPlist(const std::string& extra = "") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>20</integer>
<key>duration</key><real>0.1</real>
<key>emissionRate</key><real>200</real>
<key>particleLifespan</key><real>0.3</real>
<key>startParticleSize</key><real>10</real>
<key>finishParticleSize</key><real>2</real>
<key>speed</key><real>100</real>
<key>angleVariance</key><real>180</real>
<key>startColorRed</key><real>1</real><key>startColorAlpha</key><real>1</real>
<key>blendFuncSource</key><integer>770</integer>
<key>blendFuncDestination</key><integer>1</integer>
)" + extra +
           "</dict></plist>";
}

// Turns three bytes at a time into four 6-bit indexes into the alphabet and pads the rest with '='
// to a multiple of four characters. The single byte 0xFF gives v = 0xFF0000, indexes 63 and 48,
// and so "/w==".
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size() because size() - 2 would wrap round for fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += {alphabet[v >> 18], alphabet[(v >> 12) & 63], alphabet[(v >> 6) & 63], alphabet[v & 63]};
    }
    if (i + 1 == bytes.size()) {
        const uint32_t v = bytes[i] << 16;
        out += {alphabet[v >> 18], alphabet[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        const uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += {alphabet[v >> 18], alphabet[(v >> 12) & 63], alphabet[(v >> 6) & 63], '='};
    }
    return out;
}

std::vector<uint8_t> gzip(const std::vector<uint8_t>& bytes) {
    z_stream stream{};
    // 15 is the largest window, and the 16 added to it makes zlib write a gzip header and trailer
    // instead of its own.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream. With at least that much room, the single Z_FINISH
    // call below can write everything, so no loop is needed.
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

class ParticleSystemQuadTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
    }
    // The cache is emptied so that the next test can't pick up a texture loaded by this one. The
    // resource folder still exists here, as members are destroyed after TearDown.
    void TearDown() override {
        director()->reset();
        engine::TextureCache::getInstance().removeAllTextures();
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static void step(int frames) {
        for (int i = 0; i < frames; ++i) director()->mainLoop(1.0f / 60.0f);
    }

    testsupport::ScopedResourceRoot files;
    engine::Scene* scene = nullptr;
};

TEST_F(ParticleSystemQuadTest, EmitsDrawsAndRemovesItselfWhenFinished) {
    files.write("res/particle/red.plist", burstPlist());
    ParticleSystemQuad* burst = ParticleSystemQuad::create("particle/red.plist");
    ASSERT_NE(burst, nullptr);
    burst->retain(); // to look at it after it has left the scene
    burst->setPosition(270, 480);
    burst->setAutoRemoveOnFinish(true);
    scene->addChild(burst, 20);
    EXPECT_EQ(burst->getBlendFunc(), engine::BlendFunc::ADDITIVE);

    // Three frames are 0.05 s, half of the emission time, so new particles are still appearing and
    // none has reached its 0.3 s.
    step(3);
    EXPECT_GT(burst->getParticleCount(), 0u);
    engine::Renderer renderer;
    renderer.beginFrame(540, 960, engine::Size(540, 960));
    scene->visit(&renderer, engine::AffineTransform(), true);
    EXPECT_EQ(renderer.triangleCount(), 2 * burst->getParticleCount()) << "two triangles per particle";
    ASSERT_FALSE(renderer.batches().empty());
    EXPECT_EQ(renderer.batches().back().blend, engine::BlendFunc::ADDITIVE);

    int frames = 3;
    // The limit of 600 frames, ten seconds, turns an effect that never ends into a failure instead
    // of a hang.
    while (burst->getParent() != nullptr && frames < 600) {
        step(1);
        ++frames;
    }
    EXPECT_EQ(burst->getParent(), nullptr) << "removed itself";
    EXPECT_TRUE(burst->isFinished());
    // 0.1 s of emission plus at most 0.3 s of life, in frames of 1/60 s.
    EXPECT_GE(frames, 18);
    // Six frames of emission and 18 of life make 24; the bounds leave six frames on either side.
    EXPECT_LE(frames, 30);
    burst->release();
}

TEST_F(ParticleSystemQuadTest, WithoutAutoRemoveItStaysAndEmptyDictionariesFinishAtOnce) {
    files.write("res/particle/red.plist", burstPlist());
    ParticleSystemQuad* kept = ParticleSystemQuad::create("particle/red.plist");
    scene->addChild(kept);
    // One second is well past the 0.4 s that the effect can last.
    step(60);
    EXPECT_TRUE(kept->isFinished());
    EXPECT_EQ(kept->getParent(), scene);

    engine::ScopedLogCapture capture;
    ParticleSystemQuad* empty = ParticleSystemQuad::create(engine::PlistValue());
    ASSERT_NE(empty, nullptr) << "an unreadable effect still gives a node the caller can place";
    empty->retain(); // to look at it after it has removed itself
    empty->setAutoRemoveOnFinish(true);
    scene->addChild(empty);
    step(1);
    EXPECT_EQ(empty->getParent(), nullptr);
    empty->release();
    // A file that doesn't exist gives no node at all, unlike the empty dictionary above.
    EXPECT_EQ(ParticleSystemQuad::create("particle/none.plist"), nullptr);
}

TEST_F(ParticleSystemQuadTest, TextureFromTheSearchPathsBesideTheFileOrEmbedded) {
    // This picture is 8 pixels wide and the embedded one 6, so the width tells which source a
    // texture came from.
    const engine::Image picture(8, 4, engine::Color4B(255, 255, 255, 255));
    files.write("res/particle/readme.txt", ""); // makes the folder
    ASSERT_TRUE(picture.saveToFile(files.file("res/particle/spark.png")));

    files.write("res/particle/beside.plist", burstPlist("<key>textureFileName</key><string>spark.png</string>"));
    ParticleSystemQuad* beside = ParticleSystemQuad::create("particle/beside.plist");
    ASSERT_NE(beside, nullptr);
    ASSERT_NE(beside->getTexture(), nullptr) << "found beside the particle file";
    EXPECT_EQ(beside->getTexture()->getPixelsWide(), 8);

    const std::vector<uint8_t> png = engine::Image(6, 3, engine::Color4B(0, 0, 255, 255)).encodePng();
    // Embedded data must load both gzipped and as bare PNG bytes. absent.png is never written, so
    // the texture can only come from the data.
    for (const std::string& data : {base64(gzip(png)), base64(png)}) {
        ParticleSystemQuad* embedded = ParticleSystemQuad::create(engine::parsePlist(
            burstPlist("<key>textureFileName</key><string>absent.png</string><key>textureImageData</key><string>" +
                       data + "</string>")));
        ASSERT_NE(embedded, nullptr);
        ASSERT_NE(embedded->getTexture(), nullptr);
        EXPECT_EQ(embedded->getTexture()->getPixelsWide(), 6);
    }

    engine::ScopedLogCapture capture;
    // '!' is not a base64 character, so both sources fail here. The effect must still be created,
    // without a texture and with a log line naming the file.
    ParticleSystemQuad* plain = ParticleSystemQuad::create(engine::parsePlist(
        burstPlist("<key>textureFileName</key><string>absent.png</string><key>textureImageData</key><string>!!!</string>")));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTexture(), nullptr);
    EXPECT_TRUE(capture.contains("particle texture absent.png not found"));
}

TEST_F(ParticleSystemQuadTest, FreeParticlesStayBehindWhenTheEmitterMoves) {
    // One particle that lives 5 s and has no speed: whatever shift is seen later can only come
    // from moving the emitter.
    files.write("res/particle/slow.plist", R"(<?xml version="1.0"?><plist version="1.0"><dict>
<key>maxParticles</key><integer>1</integer><key>duration</key><real>-1</real>
<key>emissionRate</key><real>100</real><key>particleLifespan</key><real>5</real>
<key>startParticleSize</key><real>4</real></dict></plist>)");
    ParticleSystemQuad* trail = ParticleSystemQuad::create("particle/slow.plist");
    trail->setPosition(100, 100);
    scene->addChild(trail);
    // Two frames at 100 a second would give about three particles; maxParticles holds it at one,
    // hence the four vertices below.
    step(2);
    ASSERT_EQ(trail->getParticleCount(), 1u);
    trail->setPosition(150, 100);
    engine::Renderer renderer;
    renderer.beginFrame(540, 960, engine::Size(540, 960));
    scene->visit(&renderer, engine::AffineTransform(), true);
    ASSERT_EQ(renderer.vertices().size(), 4u);
    // The square stays centred on x = 100 (pixels equal points here).
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : renderer.vertices()) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    // The corners lie at 98 and 102. A particle carried along with its emitter would be centred on
    // 150 instead.
    EXPECT_NEAR((minX + maxX) / 2, 100.0f, 0.01f);
    EXPECT_NEAR(maxX - minX, 4.0f, 0.01f);
}

} // namespace
