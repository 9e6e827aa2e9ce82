#pragma once
// Particle effects: the settings read from a particle file (the property-list keys listed in
// docs/asset-formats.md) and the simulation that emits, moves, colours and retires particles.
// ParticleSystemQuad (the node the game adds to a scene) owns one emitter and draws it.
//
// Two kinds of emitter: gravity (particles fly off at an angle and speed, pulled by gravity and
// by radial and tangential acceleration) and radial (particles circle the emitter while their
// radius shrinks or grows from maxRadius to minRadius). Every value has a variance: a particle
// takes value + variance × r with r uniform in [-1, 1), drawn from its own seeded generator
// through engine/base/RandomMapping.h, so a seed gives the same burst on every platform.
//
// Main thread only; the emitter is a plain value the node steps once per frame.

#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace engine {

class PlistValue;

struct ParticleSettings {
    enum class EmitterType { Gravity = 0,
                             Radial = 1 };

    int maxParticles = 0;
    float duration = -1.0f; // seconds; -1: emits until stopped
    EmitterType emitterType = EmitterType::Gravity;
    float emissionRate = 0.0f; // particles per second

    float angle = 0.0f, angleVariance = 0.0f; // degrees, counter-clockwise from +x
    float lifespan = 0.0f, lifespanVariance = 0.0f;
    float startSize = 0.0f, startSizeVariance = 0.0f;
    float finishSize = -1.0f, finishSizeVariance = 0.0f; // -1: keeps the start size
    float rotationStart = 0.0f, rotationStartVariance = 0.0f;
    float rotationEnd = 0.0f, rotationEndVariance = 0.0f;
    Vec2 sourcePosition;         // kept from the file; the node's position places the effect
    Vec2 sourcePositionVariance; // half extent of the box particles start in
    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color4F finishColor{1, 1, 1, 0}, finishColorVariance{0, 0, 0, 0};
    BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;

    // Gravity emitters.
    Vec2 gravity;
    float speed = 0.0f, speedVariance = 0.0f;
    float radialAcceleration = 0.0f, radialAccelVariance = 0.0f;
    float tangentialAcceleration = 0.0f, tangentialAccelVariance = 0.0f;

    // Radial emitters.
    float maxRadius = 0.0f, maxRadiusVariance = 0.0f;
    float minRadius = 0.0f, minRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f, rotatePerSecondVariance = 0.0f; // degrees

    std::string textureFileName;
    std::string textureImageData; // Base64 of a (gzip-compressed) picture, may be empty

    // Reads the keys of a particle dictionary; missing keys keep the defaults above, and an
    // absent emissionRate becomes maxParticles / lifespan. Negative counts and non-finite
    // numbers are treated as 0 so that a damaged file shows nothing instead of misbehaving.
    static ParticleSettings fromDictionary(const PlistValue& dictionary);
};

struct Particle {
    Vec2 position;  // relative to the emitter's origin at the time it was emitted
    Vec2 emittedAt; // the emitter's origin then (free-moving particles stay where born)
    Color4F color;
    Color4F deltaColor; // per second
    float size = 0.0f;
    float deltaSize = 0.0f;
    float rotation = 0.0f;
    float deltaRotation = 0.0f;
    float timeToLive = 0.0f;

    // Gravity emitters.
    Vec2 direction; // velocity, points per second
    float radialAcceleration = 0.0f;
    float tangentialAcceleration = 0.0f;

    // Radial emitters.
    float angle = 0.0f;            // radians
    float degreesPerSecond = 0.0f; // radians per second, despite the name of the key
    float radius = 0.0f;
    float deltaRadius = 0.0f;
};

class ParticleEmitter {
public:
    // Free: particles stay where they were emitted when the emitter moves afterwards (a burst
    // left behind). Grouped: they move with the emitter.
    enum class PositionType { Free,
                              Grouped };

    explicit ParticleEmitter(ParticleSettings settings = {}, uint32_t seed = 0x5eed);

    const ParticleSettings& settings() const { return settings_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType positionType() const { return positionType_; }

    // Advances by dt seconds: emits at the emission rate while active, ends emission after the
    // duration, ages and moves every particle and retires those whose life ran out. origin is
    // the emitter's position in the space particles are kept in (the node's parent's).
    void update(float dt, const Vec2& origin);

    // Stops emitting; the particles already out live on. resetSystem starts over.
    void stopSystem();
    void resetSystem();

    bool isActive() const { return active_; }
    // Not emitting and no particle left: the effect has finished.
    bool isFinished() const { return !active_ && particles_.empty(); }
    float elapsed() const { return elapsed_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // Where a particle is drawn, in the emitter node's own space when the node sits at origin.
    Vec2 drawPosition(const Particle& particle, const Vec2& origin) const;

private:
    void emitOne(const Vec2& origin);
    float randomMinus1To1();
    void stepParticle(Particle& particle, float dt);

    ParticleSettings settings_;
    PositionType positionType_ = PositionType::Free;
    std::minstd_rand random_;
    std::vector<Particle> particles_;
    bool active_ = true;
    float elapsed_ = 0.0f;
    float emitCounter_ = 0.0f;
};

} // namespace engine
