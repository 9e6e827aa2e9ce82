/*
 * Tests the particle code in two stages: ParticleSettings read from a property list dictionary,
 * and a ParticleEmitter that runs on such settings. The emitter is driven by hand with a time step
 * and the position of its source, without a scene or a renderer. An update both emits new
 * particles and moves the living ones, including those it has just emitted, so expected ages count
 * the emitting step too. Two tests pin down the random draws of the default seed, one value by
 * value and one through a hash of a whole burst; the others use settings without variance so that
 * results can be worked out on paper.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/resource/Plist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using engine::ParticleEmitter;
using engine::ParticleSettings;

// Wraps bare entries in a complete document, so the tests build their dictionaries through the
// real parser. An empty string gives an empty dictionary.
engine::PlistValue dictionaryOf(const std::string& entries) {
    return engine::parsePlist("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + entries +
                              "</dict></plist>");
}

// std::to_string writes six decimals and no exponent, so 1e12 is spelled out in full and anything
// much smaller than 0.000001 would turn into zero.
std::string real(const char* key, double value) {
    return std::string("<key>") + key + "</key><real>" + std::to_string(value) + "</real>";
}

TEST(ParticleSettingsTest, ReadsTheParticleKeys) {
    const auto settings = ParticleSettings::fromDictionary(dictionaryOf(
        real("maxParticles", 50) + real("duration", 0.5) + real("emitterType", 1) +
        real("angle", 90) + real("particleLifespan", 2) + real("startParticleSize", 10) +
        real("finishParticleSize", -1) + real("gravityx", 3) + real("gravityy", -4) +
        real("startColorRed", 0.25) + real("finishColorAlpha", 0.5) +
        real("blendFuncSource", 1) + real("blendFuncDestination", 771) +
        real("maxRadius", 100) + real("minRadius", 10) + real("rotatePerSecond", 45) +
        "<key>textureFileName</key><string>fire.png</string>"));
    EXPECT_EQ(settings.maxParticles, 50);
    EXPECT_FLOAT_EQ(settings.duration, 0.5f);
    EXPECT_EQ(settings.emitterType, ParticleSettings::EmitterType::Radial);
    EXPECT_FLOAT_EQ(settings.angle, 90);
    // No emission rate was given, so it is derived: 50 particles over a life of 2 s make 25 per
    // second, just enough to keep the pool full.
    EXPECT_FLOAT_EQ(settings.emissionRate, 25) << "absent rate: maxParticles / lifespan";
    EXPECT_FLOAT_EQ(settings.finishSize, -1);
    EXPECT_EQ(settings.gravity, engine::Vec2(3, -4));
    EXPECT_FLOAT_EQ(settings.startColor.r, 0.25f);
    EXPECT_FLOAT_EQ(settings.startColor.g, 1.0f) << "missing channel keeps its default";
    EXPECT_FLOAT_EQ(settings.finishColor.a, 0.5f);
    // The source and destination numbers 1 and 771 together have to be recognised as this blend
    // pair.
    EXPECT_EQ(settings.blend, engine::BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_FLOAT_EQ(settings.maxRadius, 100);
    EXPECT_EQ(settings.textureFileName, "fire.png");
}

TEST(ParticleSettingsTest, DamagedValuesShowNothingInsteadOfMisbehaving) {
    struct Case {
        std::string entries;
        int maxParticles;
        float emissionRate;
    };
    // A rate that is absent is worked out from the count after that has been limited, so 1e12
    // particles become 10000 and the rate follows at 10000 per second. A life of zero must not be
    // divided by and gives a rate of 0. A negative rate also becomes 0.
    const Case cases[] = {
        {"", 0, 0.0f},                                                               // empty dictionary
        {real("maxParticles", -5) + real("particleLifespan", 1), 0, 0.0f},           // negative count
        {real("maxParticles", 10) + real("particleLifespan", 0), 10, 0.0f},          // no life: no rate
        {real("maxParticles", 1e12) + real("particleLifespan", 1), 10000, 10000.0f}, // capped
        {real("maxParticles", 10) + real("emissionRate", -3), 10, 0.0f},
    };
    for (const Case& c : cases) {
        const auto settings = ParticleSettings::fromDictionary(dictionaryOf(c.entries));
        EXPECT_EQ(settings.maxParticles, c.maxParticles) << c.entries;
        EXPECT_FLOAT_EQ(settings.emissionRate, c.emissionRate) << c.entries;
    }
}

// A short burst without variance that the tests below adjust. 100 per second for 0.05 s makes
// about five particles, fewer than the limit of 10. They fly along +x at 100 points per second,
// shrink from 8 to 4 and fade from opaque red to transparent blue.
ParticleSettings burstSettings() {
    ParticleSettings s;
    s.maxParticles = 10;
    s.emissionRate = 100; // one every 0.01 s
    s.duration = 0.05f;
    s.lifespan = 0.2f;
    s.startSize = 8;
    s.finishSize = 4;
    s.startColor = {1, 0, 0, 1};
    s.finishColor = {0, 0, 1, 0};
    s.speed = 100;
    s.angle = 0;
    return s;
}

TEST(ParticleEmitterTest, EmitsForItsDurationThenFinishesWhenTheLastParticleDies) {
    ParticleEmitter emitter(burstSettings());
    const engine::Vec2 origin(100, 100);
    int steps = 0;
    size_t mostAlive = 0;
    bool stoppedEmitting = false;
    // The step limit ends the loop if the emitter never finishes, so a fault shows up as a failed
    // check and not as a hang.
    while (!emitter.isFinished() && steps < 1000) {
        emitter.update(0.005f, origin);
        // A particle lives four times as long as the emission lasts, so the whole burst is alive
        // together at its peak: 0.05 x 100 = 5, give or take one for rounding.
        mostAlive = std::max(mostAlive, emitter.particles().size());
        if (!emitter.isActive()) stoppedEmitting = true;
        ++steps;
    }
    EXPECT_TRUE(emitter.isFinished());
    EXPECT_TRUE(stoppedEmitting);
    // About 0.05 s of emission at 100 per second, each living 0.2 s.
    EXPECT_GE(mostAlive, 4u);
    EXPECT_LE(mostAlive, 6u);
    // The last particle appears near 0.05 s and lives for 0.2 s, so the end is expected at about
    // 0.25 s.
    EXPECT_GE(steps * 0.005f, 0.2f);
    EXPECT_LE(steps * 0.005f, 0.3f);
}

TEST(ParticleEmitterTest, ASeedGivesTheSameBurstOnEveryStandardLibrary) {
    // The default seed's first draws in [-1, 1) (tests/engine/base/random_mapping_test.cpp):
    // a particle takes its life from the first, its place in the source box from the next two
    // and its start colour from the next four, in that order on every compiler.
    const float draws[6] = {0x1.7ac4ap-4f, -0x1.02f9fcp-2f, -0x1.f10f8p-5f,
                            -0x1.d142a6p-1f, -0x1.aafafp-2f, 0x1.358b98p-2f};
    ParticleSettings s;
    s.maxParticles = 1;
    s.emissionRate = 100;
    s.duration = 0.01f;
    s.lifespan = 0.5f;
    s.lifespanVariance = 0.25f;
    // The two halves of the box differ, 20 across and 10 up, so swapping the x and y draws would
    // be noticed.
    s.sourcePositionVariance = engine::Vec2(20, 10);
    s.startColor = {0.5f, 0.5f, 0.5f, 1};
    // With 0.5 around a middle of 0.5, a draw in [-1, 1) stays within 0 to 1 and no channel needs
    // clamping. Alpha has no variance, so its draw cannot be seen in the result and is not listed
    // above.
    s.startColorVariance = {0.5f, 0.5f, 0.5f, 0};
    s.finishColor = s.startColor;
    ParticleEmitter emitter(s); // still, so the particle stays where it was put
    // At 100 per second a particle is due every 0.01 s; a step of 0.011 s passes that point
    // clearly without depending on rounding.
    emitter.update(0.011f, {0, 0});
    ASSERT_EQ(emitter.particles().size(), 1u);
    const engine::Particle& p = emitter.particles()[0];
    // The comparison is exact, so the sum has to be formed in the emitter's own order: base plus
    // variance times draw, then minus the step already lived. Here the life is about 0.523 s and
    // about 0.512 s of it is left.
    EXPECT_EQ(p.timeToLive, 0.5f + 0.25f * draws[0] - 0.011f);
    EXPECT_EQ(p.position.x, 20.0f * draws[1]);
    EXPECT_EQ(p.position.y, 10.0f * draws[2]);
    // The colour has already moved for one step towards the finish colour.
    EXPECT_NEAR(p.color.r - 0.011f * p.deltaColor.r, 0.5f + 0.5f * draws[3], 1e-5f);
    // The one step of colour change is taken back before comparing. That adds rounding of its own,
    // hence the small tolerance where the position was compared exactly.
    EXPECT_NEAR(p.color.g - 0.011f * p.deltaColor.g, 0.5f + 0.5f * draws[4], 1e-5f);
    EXPECT_NEAR(p.color.b - 0.011f * p.deltaColor.b, 0.5f + 0.5f * draws[5], 1e-5f);
}

// FNV-1a over the bits of the floats.
struct FloatHash {
    uint64_t value = 1469598103934665603ull;
    // Hashes the exact bit pattern, so even a difference in the last bit, or between 0 and -0,
    // changes the result. memcpy is the permitted way to read a float's bits as an integer.
    void add(float f) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        // Shifting takes the lowest byte first whatever the byte order of the machine, so the
        // stored hash does not depend on it.
        for (int i = 0; i < 4; ++i) {
            // The unsigned product wraps modulo 2^64, which is well defined and part of the hash.
            value = (value ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
        }
    }
};

TEST(ParticleEmitterTest, ABurstOfTheDefaultSeedMatchesItsStoredHash) {
    // Twenty particles with every variance in play (but the angle, so that no sine or cosine of
    // the platform's maths library enters): a few hundred draws, of which several differ between
    // the standard libraries' distributions. A deliberate change to how particles are made
    // changes the hash: check the burst by eye, then store the new value printed below.
    ParticleSettings s;
    // 1000 per second for 0.02 s fills the limit of 20 exactly.
    s.maxParticles = 20;
    s.emissionRate = 1000;
    s.duration = 0.02f;
    // The shortest possible life is 1.0 - 0.5 = 0.5 s, so no particle dies during the 0.03 s that
    // are simulated.
    s.lifespan = 1.0f;
    s.lifespanVariance = 0.5f;
    s.startSize = 30;
    s.startSizeVariance = 10;
    s.finishSize = 5;
    s.finishSizeVariance = 2;
    s.rotationStart = 10;
    s.rotationStartVariance = 90;
    s.rotationEnd = 0;
    s.rotationEndVariance = 45;
    s.sourcePositionVariance = engine::Vec2(40, 20);
    s.startColor = {0.5f, 0.5f, 0.5f, 1};
    s.startColorVariance = {0.5f, 0.5f, 0.5f, 0.2f};
    s.finishColor = {0.2f, 0.4f, 0.6f, 0};
    s.finishColorVariance = {0.1f, 0.1f, 0.1f, 0};
    s.speed = 120;
    s.speedVariance = 60;
    s.radialAcceleration = -20;
    s.radialAccelVariance = 10;
    s.tangentialAcceleration = 15;
    s.tangentialAccelVariance = 15;
    s.gravity = engine::Vec2(0, -50);
    ParticleEmitter emitter(s);
    // Two steps cover the emission time and the third moves the full set once more.
    for (int i = 0; i < 3; ++i) emitter.update(0.01f, {270, 480});
    ASSERT_EQ(emitter.particles().size(), 20u);
    FloatHash hash;
    for (const engine::Particle& p : emitter.particles()) {
        // The order of this list is part of the stored value: adding, dropping or moving a field
        // changes the hash even if the particles stay the same.
        for (float f : {p.position.x, p.position.y, p.color.r, p.color.g, p.color.b, p.color.a, p.deltaColor.r,
                        p.deltaColor.g, p.deltaColor.b, p.deltaColor.a, p.size, p.deltaSize, p.rotation,
                        p.deltaRotation, p.timeToLive, p.direction.x, p.direction.y, p.radialAcceleration,
                        p.tangentialAcceleration}) {
            hash.add(f);
        }
    }
    EXPECT_EQ(hash.value, 0xdec75ecb3c022468ull) << std::hex << "hash of this burst: 0x" << hash.value;
}

TEST(ParticleEmitterTest, ParticlesFlyColourAndShrinkOverTheirLife) {
    ParticleSettings s = burstSettings();
    // The emission time is cut to a single interval, so there is one particle to follow and its
    // age is known exactly.
    s.duration = 0.01f;
    ParticleEmitter emitter(s);
    emitter.update(0.011f, {0, 0}); // emits exactly one particle
    ASSERT_EQ(emitter.particles().size(), 1u);
    for (int i = 0; i < 10; ++i) emitter.update(0.01f, {0, 0});
    ASSERT_EQ(emitter.particles().size(), 1u);
    const engine::Particle& p = emitter.particles()[0];
    // A particle already moves in the step that emits it: its age is 0.011 + 10 * 0.01 s.
    const float age = 0.111f;
    // Life used so far, as a fraction: 0.111 / 0.2 = 0.555. The expected values follow from it: x
    // is 11.1, size 8 - 4 x 0.555 = 5.78, red and alpha 0.445, and 0.089 s are left to live.
    const float lived = age / 0.2f;
    EXPECT_NEAR(p.position.x, 100.0f * age, 0.01f);
    EXPECT_NEAR(p.position.y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.size, 8.0f - 4.0f * lived, 0.01f);
    EXPECT_NEAR(p.color.r, 1.0f - lived, 0.01f);
    EXPECT_NEAR(p.color.b, lived, 0.01f);
    EXPECT_NEAR(p.color.a, 1.0f - lived, 0.01f);
    EXPECT_NEAR(p.timeToLive, 0.2f - age, 1e-4f);
}

TEST(ParticleEmitterTest, GravityBendsTheFlightAndRadialEmittersCircle) {
    ParticleSettings falling = burstSettings();
    falling.duration = 0.01f;
    // The life has to outlast the 0.511 s simulated, or the particle would be gone before it is
    // checked.
    falling.lifespan = 1.0f;
    // Without a starting speed, gravity is the only thing that moves the particle.
    falling.speed = 0;
    falling.gravity = {0, -100};
    ParticleEmitter gravity(falling);
    gravity.update(0.011f, {0, 0});
    for (int i = 0; i < 50; ++i) gravity.update(0.01f, {0, 0});
    ASSERT_EQ(gravity.particles().size(), 1u);
    // Half a second of free fall: close to g t^2 / 2 = 12.5 (explicit steps land a bit low).
    EXPECT_NEAR(gravity.particles()[0].position.y, -12.5f, 1.0f);

    ParticleSettings circling = burstSettings();
    circling.emitterType = ParticleSettings::EmitterType::Radial;
    circling.duration = 0.01f;
    circling.lifespan = 1.0f;
    // In radial mode the radius goes from 50 to 0 over the life of 1 s. After 0.511 s it is about
    // 24.45, which is why the check for 25 allows 0.6.
    circling.maxRadius = 50;
    circling.minRadius = 0;
    circling.rotatePerSecond = 90;
    ParticleEmitter radial(circling);
    radial.update(0.011f, {0, 0});
    for (int i = 0; i < 50; ++i) radial.update(0.01f, {0, 0});
    ASSERT_EQ(radial.particles().size(), 1u);
    const engine::Particle& p = radial.particles()[0];
    EXPECT_NEAR(p.radius, 25.0f, 0.6f) << "halfway from maxRadius to minRadius";
    // The source is at the origin, so whatever the angle, the distance from it must equal the
    // radius.
    EXPECT_NEAR(p.position.length(), p.radius, 1e-3f);
}

TEST(ParticleEmitterTest, FreeParticlesStayWhereTheyWereEmitted) {
    ParticleSettings s = burstSettings();
    s.speed = 0;
    s.duration = 0.01f;
    ParticleEmitter emitter(s);
    emitter.update(0.011f, {10, 10});
    ASSERT_EQ(emitter.particles().size(), 1u);
    // The particle was emitted with the source at (10, 10) and has no speed, so only the source
    // position passed to drawPosition can change where it is drawn.
    const engine::Particle& p = emitter.particles()[0];
    // The emitter node has moved by (5, 0): a free particle appears 5 points behind it.
    EXPECT_EQ(emitter.drawPosition(p, {15, 10}), engine::Vec2(-5, 0));
    emitter.setPositionType(ParticleEmitter::PositionType::Grouped);
    // A grouped particle follows the emitter, so the same move leaves it at its own offset of (0,
    // 0).
    EXPECT_EQ(emitter.drawPosition(p, {15, 10}), engine::Vec2(0, 0));
}

TEST(ParticleEmitterTest, EndlessEmitterKeepsItsPoolFullUntilStopped) {
    ParticleSettings s = burstSettings();
    // A negative duration means emission has no end. With a life of 10 s nothing dies in the 2 s
    // simulated, while the rate alone would have made about 200 particles, so the count of 10
    // comes from the limit.
    s.duration = -1;
    s.lifespan = 10;
    ParticleEmitter emitter(s);
    for (int i = 0; i < 100; ++i) emitter.update(0.02f, {0, 0});
    EXPECT_EQ(emitter.particles().size(), 10u) << "never more than maxParticles";
    EXPECT_TRUE(emitter.isActive());
    // Stopping only ends emission: one more step leaves the count at 10.
    emitter.stopSystem();
    emitter.update(0.02f, {0, 0});
    EXPECT_EQ(emitter.particles().size(), 10u) << "stopping lets the living ones finish";
    // A reset is the harder cut: it drops the living particles at once and makes the emitter
    // active again.
    emitter.resetSystem();
    EXPECT_TRUE(emitter.particles().empty());
    EXPECT_TRUE(emitter.isActive());
}

} // namespace
