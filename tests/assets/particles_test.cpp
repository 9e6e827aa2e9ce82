// Particle files: each parses, carries every key of the format, makes an emitter that bursts and
// finishes (the game removes a finished burst), and the colour bursts have their brick's colour.

#include "AssetNames.h"

#include "engine/base/FileUtils.h"
#include "engine/resource/Image.h"
#include "engine/resource/Plist.h"
#include "engine/scene/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Takes the particle files from text to running effect: the plist is loaded, turned into settings,
// and those either drive an emitter frame by frame or are compared with expected colours and
// pictures. The fixture selects the generated resources before each test, because the file names
// are resolved against them. A small base64 decoder turns the picture embedded in the settings
// into bytes, so it can be held against the picture loaded by name.
std::vector<uint8_t> fromBase64(const std::string& text) {
    std::vector<uint8_t> out;
    unsigned buffer = 0;
    int bits = 0;
    // Characters outside the alphabet, such as line breaks and the closing = signs, are skipped,
    // so wrapped text decodes too. Fewer than eight bits left over at the end are dropped.
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else continue;
        // Each character adds six bits, and a byte leaves as soon as eight are waiting. For
        // "TWFu", T is 19 and W is 22: the buffer becomes 19 * 64 + 22 = 1238 with 12 bits, 1238
        // >> 4 gives 77, the letter M, and four bits wait for F. Old high bits stay in the buffer,
        // but the 0xff mask hides them.
        buffer = buffer << 6 | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(buffer >> bits & 0xff));
        }
    }
    return out;
}

class ParticlesTest : public ::testing::Test {
protected:
    void SetUp() override { assettest::useGeneratedResources(); }
};

TEST_F(ParticlesTest, EveryFileParsesWithEveryKeyOfTheFormat) {
    const char* keys[] = {
        "maxParticles", "duration", "angle", "angleVariance", "speed", "speedVariance", "emitterType", "gravityx",
        "gravityy", "radialAcceleration", "radialAccelVariance", "tangentialAcceleration", "tangentialAccelVariance",
        "maxRadius", "maxRadiusVariance", "minRadius", "minRadiusVariance", "rotatePerSecond",
        "rotatePerSecondVariance", "particleLifespan", "particleLifespanVariance", "startParticleSize",
        "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance", "rotationStart",
        "rotationStartVariance", "rotationEnd", "rotationEndVariance", "sourcePositionx", "sourcePositiony",
        "sourcePositionVariancex", "sourcePositionVariancey", "startColorRed", "startColorGreen", "startColorBlue",
        "startColorAlpha", "finishColorRed", "finishColorGreen", "finishColorBlue", "finishColorAlpha",
        "blendFuncSource", "blendFuncDestination", "textureFileName"};
    for (const auto& file : assettest::particleFiles()) {
        SCOPED_TRACE(file);
        const engine::PlistValue settings = engine::loadPlistFile(file);
        // A file that is not a dictionary ends the whole test here, since the key lookups need
        // one; a missing key is only recorded, so one run lists all the gaps of a file.
        ASSERT_TRUE(settings.isDict());
        for (const char* key : keys) EXPECT_NE(settings.find(key), nullptr) << key;
    }
}

TEST_F(ParticlesTest, EveryFileMakesAnEmitterThatBurstsAndFinishes) {
    for (const auto& file : assettest::particleFiles()) {
        SCOPED_TRACE(file);
        engine::ParticleEmitter emitter(engine::ParticleSettings::fromDictionary(engine::loadPlistFile(file)));
        size_t most = 0;
        int frames = 0;
        // Ten seconds of frames at most; every effect of the game is a burst that ends.
        for (; frames < 600 && !emitter.isFinished(); ++frames) {
            emitter.update(1.0f / 60.0f, engine::Vec2(270, 480));
            // The highest count is kept along the way because particles die again: the count after
            // the loop would say nothing about how full the burst was.
            most = std::max(most, emitter.particles().size());
        }
        // The loop also stops at the frame limit, so leaving it does not yet prove that the burst
        // ended.
        EXPECT_TRUE(emitter.isFinished());
        EXPECT_GE(most, 10u);
        EXPECT_LE(most, static_cast<size_t>(emitter.settings().maxParticles));
    }
}

TEST_F(ParticlesTest, ParticlePicturesLoadByNameAndFromTheInlineCopy) {
    for (const auto& file : assettest::particleFiles()) {
        SCOPED_TRACE(file);
        const auto settings = engine::ParticleSettings::fromDictionary(engine::loadPlistFile(file));
        engine::Image named;
        EXPECT_TRUE(named.initWithImageFile(engine::FileUtils::getInstance().fullPathForFilename(settings.textureFileName)));
        EXPECT_FALSE(named.empty());
        const std::vector<uint8_t> png = fromBase64(settings.textureImageData);
        engine::Image inline_;
        // Stops the test on failure because the size checks below need a decoded picture. Only
        // width and height are compared, so the two copies may differ in their pixels.
        ASSERT_TRUE(inline_.initWithImageData(png.data(), png.size()));
        EXPECT_EQ(inline_.width(), named.width());
        EXPECT_EQ(inline_.height(), named.height());
    }
}

TEST_F(ParticlesTest, ColourBurstsStartInTheColourOfTheirBrick) {
    // The pop-up colours of the cancelled bricks; each burst starts in the same colour.
    const struct {
        const char* file;
        int r, g, b;
    } table[] = {
        {"particle/skyblue.plist", 53, 226, 242},
        {"particle/pink.plist", 255, 0, 128},
        {"particle/yellow.plist", 247, 231, 22},
        {"particle/purple.plist", 141, 20, 249},
        {"particle/salmonpink.plist", 255, 158, 61},
        {"particle/red.plist", 255, 0, 0},
        {"particle/gray.plist", 186, 186, 186},
        {"particle/blue.plist", 41, 104, 240},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.file);
        const auto settings = engine::ParticleSettings::fromDictionary(engine::loadPlistFile(row.file));
        // Table values are 0 to 255 and settings 0 to 1, hence the division. The tolerance is
        // about two and a half steps of 255: a green of 158 is 0.6196, so 0.61 to 0.629 passes.
        EXPECT_NEAR(settings.startColor.r, row.r / 255.0, 0.01);
        EXPECT_NEAR(settings.startColor.g, row.g / 255.0, 0.01);
        EXPECT_NEAR(settings.startColor.b, row.b / 255.0, 0.01);
        EXPECT_GT(settings.startColor.a, 0.9f);
        EXPECT_LT(settings.finishColor.a, 0.1f); // fades out
    }
}

} // namespace
