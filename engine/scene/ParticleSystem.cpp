/*
 * Turns a particle dictionary into settings and simulates the particles they describe.
 * fromDictionary reads and limits the values; the emitter then keeps its own copy, and each update
 * emits new particles, checks the duration, then ages, moves and retires the pool. emitOne draws
 * the random values when a particle is born and stores rates per second, so stepParticle is plain
 * arithmetic without randomness. Particle positions are kept relative to the emitter's origin at
 * birth, and drawPosition turns them into positions for drawing.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/base/RandomMapping.h"
#include "engine/resource/Plist.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
// A particle file asking for more than this is damaged or hostile; the effect is capped.
constexpr int kMaxParticlesCap = 10000;

float readFloat(const PlistValue& dictionary, const char* key, float fallback) {
    const PlistValue* value = dictionary.find(key);
    if (value == nullptr) return fallback;
    const double number = value->asDouble(fallback);
    // A missing key takes the fallback, but NaN or infinity becomes 0, so neither reaches the
    // simulation's sums.
    return std::isfinite(number) ? static_cast<float>(number) : 0.0f;
}

Color4F readColor(const PlistValue& dictionary, const char* prefix, const Color4F& fallback) {
    const std::string base(prefix);
    return Color4F(readFloat(dictionary, (base + "Red").c_str(), fallback.r),
                   readFloat(dictionary, (base + "Green").c_str(), fallback.g),
                   readFloat(dictionary, (base + "Blue").c_str(), fallback.b),
                   readFloat(dictionary, (base + "Alpha").c_str(), fallback.a));
}

float clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

} // namespace

ParticleSettings ParticleSettings::fromDictionary(const PlistValue& d) {
    ParticleSettings s;
    const float maxParticles = readFloat(d, "maxParticles", 0.0f);
    // Clamping before the cast keeps the value within int and the pool size bounded: 50000 becomes
    // 10000, -5 becomes 0, and 12.7 is cut to 12.
    s.maxParticles = static_cast<int>(std::clamp(maxParticles, 0.0f, static_cast<float>(kMaxParticlesCap)));
    s.duration = readFloat(d, "duration", s.duration);
    // Only a value of exactly 1 selects the radial emitter; anything else, a missing key included,
    // means gravity.
    s.emitterType = readFloat(d, "emitterType", 0.0f) == 1.0f ? EmitterType::Radial : EmitterType::Gravity;

    s.angle = readFloat(d, "angle", s.angle);
    s.angleVariance = readFloat(d, "angleVariance", s.angleVariance);
    s.lifespan = std::max(0.0f, readFloat(d, "particleLifespan", s.lifespan));
    s.lifespanVariance = readFloat(d, "particleLifespanVariance", s.lifespanVariance);
    s.startSize = readFloat(d, "startParticleSize", s.startSize);
    s.startSizeVariance = readFloat(d, "startParticleSizeVariance", s.startSizeVariance);
    s.finishSize = readFloat(d, "finishParticleSize", s.finishSize);
    s.finishSizeVariance = readFloat(d, "finishParticleSizeVariance", s.finishSizeVariance);
    s.rotationStart = readFloat(d, "rotationStart", s.rotationStart);
    s.rotationStartVariance = readFloat(d, "rotationStartVariance", s.rotationStartVariance);
    s.rotationEnd = readFloat(d, "rotationEnd", s.rotationEnd);
    s.rotationEndVariance = readFloat(d, "rotationEndVariance", s.rotationEndVariance);
    s.sourcePosition = Vec2(readFloat(d, "sourcePositionx", 0.0f), readFloat(d, "sourcePositiony", 0.0f));
    s.sourcePositionVariance = Vec2(readFloat(d, "sourcePositionVariancex", 0.0f),
                                    readFloat(d, "sourcePositionVariancey", 0.0f));
    s.startColor = readColor(d, "startColor", s.startColor);
    s.startColorVariance = readColor(d, "startColorVariance", s.startColorVariance);
    s.finishColor = readColor(d, "finishColor", s.finishColor);
    s.finishColorVariance = readColor(d, "finishColorVariance", s.finishColorVariance);
    s.blend.src = static_cast<uint32_t>(readFloat(d, "blendFuncSource", static_cast<float>(s.blend.src)));
    s.blend.dst = static_cast<uint32_t>(readFloat(d, "blendFuncDestination", static_cast<float>(s.blend.dst)));

    s.gravity = Vec2(readFloat(d, "gravityx", 0.0f), readFloat(d, "gravityy", 0.0f));
    s.speed = readFloat(d, "speed", s.speed);
    s.speedVariance = readFloat(d, "speedVariance", s.speedVariance);
    s.radialAcceleration = readFloat(d, "radialAcceleration", s.radialAcceleration);
    s.radialAccelVariance = readFloat(d, "radialAccelVariance", s.radialAccelVariance);
    s.tangentialAcceleration = readFloat(d, "tangentialAcceleration", s.tangentialAcceleration);
    s.tangentialAccelVariance = readFloat(d, "tangentialAccelVariance", s.tangentialAccelVariance);

    s.maxRadius = readFloat(d, "maxRadius", s.maxRadius);
    s.maxRadiusVariance = readFloat(d, "maxRadiusVariance", s.maxRadiusVariance);
    s.minRadius = readFloat(d, "minRadius", s.minRadius);
    s.minRadiusVariance = readFloat(d, "minRadiusVariance", s.minRadiusVariance);
    s.rotatePerSecond = readFloat(d, "rotatePerSecond", s.rotatePerSecond);
    s.rotatePerSecondVariance = readFloat(d, "rotatePerSecondVariance", s.rotatePerSecondVariance);

    // A key that is present with 0 is kept as 0 and emits nothing; only a missing key gets the
    // derived rate, for example 200 particles over 4 s give 50 per second.
    if (d.find("emissionRate") != nullptr) {
        s.emissionRate = std::max(0.0f, readFloat(d, "emissionRate", 0.0f));
    } else {
        // Enough particles per second to keep the pool full over one lifespan.
        s.emissionRate = s.lifespan > 0.0f ? static_cast<float>(s.maxParticles) / s.lifespan : 0.0f;
    }

    s.textureFileName = d["textureFileName"].asString();
    s.textureImageData = d["textureImageData"].asString();
    return s;
}

ParticleEmitter::ParticleEmitter(ParticleSettings settings, uint32_t seed)
    : settings_(std::move(settings)), random_(seed == 0 ? 1u : seed) {
    // The cast needs a count that is not negative, which fromDictionary ensures. update never lets
    // the pool grow past this count, so adding particles does not reallocate.
    particles_.reserve(static_cast<size_t>(settings_.maxParticles));
}

float ParticleEmitter::randomMinus1To1() { return engine::randomMinus1To1(random_); }

void ParticleEmitter::stopSystem() {
    active_ = false;
    elapsed_ = settings_.duration;
    emitCounter_ = 0.0f;
}

void ParticleEmitter::resetSystem() {
    active_ = true;
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
    // The random generator is not seeded again, so a restarted effect continues the sequence
    // instead of repeating the first burst.
    particles_.clear();
}

void ParticleEmitter::emitOne(const Vec2& origin) {
    const ParticleSettings& s = settings_;
    Particle p;
    // The variance can push a short lifespan below zero; such a particle gets life 0 and is
    // retired in the same update that emitted it.
    p.timeToLive = std::max(0.0f, s.lifespan + s.lifespanVariance * randomMinus1To1());
    // One draw per statement: the order in which a call's arguments are evaluated differs
    // between compilers, and the draws must come in the same order everywhere.
    const float boxX = s.sourcePositionVariance.x * randomMinus1To1();
    const float boxY = s.sourcePositionVariance.y * randomMinus1To1();
    p.position = Vec2(boxX, boxY);
    p.emittedAt = origin;

    auto vary = [this](const Color4F& base, const Color4F& variance) {
        Color4F color;
        color.r = clamp01(base.r + variance.r * randomMinus1To1());
        color.g = clamp01(base.g + variance.g * randomMinus1To1());
        color.b = clamp01(base.b + variance.b * randomMinus1To1());
        color.a = clamp01(base.a + variance.a * randomMinus1To1());
        return color;
    };
    const Color4F start = vary(s.startColor, s.startColorVariance);
    const Color4F finish = vary(s.finishColor, s.finishColorVariance);
    // A particle that dies at once changes nothing over its (zero) life.
    const float perSecond = p.timeToLive > 0.0f ? 1.0f / p.timeToLive : 0.0f;
    p.color = start;
    // Rates are the whole change divided by the life: alpha going from 1 to 0 over 2 s changes by
    // -0.5 per second.
    p.deltaColor = Color4F((finish.r - start.r) * perSecond, (finish.g - start.g) * perSecond,
                           (finish.b - start.b) * perSecond, (finish.a - start.a) * perSecond);

    const float startSize = std::max(0.0f, s.startSize + s.startSizeVariance * randomMinus1To1());
    p.size = startSize;
    // With a finish size of -1 deltaSize stays 0. This also skips one random draw, so the later
    // values of the sequence shift.
    if (s.finishSize != -1.0f) {
        const float finishSize = std::max(0.0f, s.finishSize + s.finishSizeVariance * randomMinus1To1());
        p.deltaSize = (finishSize - startSize) * perSecond;
    }
    const float startSpin = s.rotationStart + s.rotationStartVariance * randomMinus1To1();
    const float endSpin = s.rotationEnd + s.rotationEndVariance * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * perSecond;

    const float angle = (s.angle + s.angleVariance * randomMinus1To1()) * kDegreesToRadians;
    if (s.emitterType == ParticleSettings::EmitterType::Gravity) {
        const float speed = s.speed + s.speedVariance * randomMinus1To1();
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAcceleration = s.radialAcceleration + s.radialAccelVariance * randomMinus1To1();
        p.tangentialAcceleration = s.tangentialAcceleration + s.tangentialAccelVariance * randomMinus1To1();
    } else {
        const float startRadius = s.maxRadius + s.maxRadiusVariance * randomMinus1To1();
        const float endRadius = s.minRadius + s.minRadiusVariance * randomMinus1To1();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * perSecond;
        p.angle = angle;
        p.degreesPerSecond = (s.rotatePerSecond + s.rotatePerSecondVariance * randomMinus1To1()) * kDegreesToRadians;
        // Replaces the box position chosen above, so sourcePositionVariance does not place radial
        // particles, though its draws are still taken. The minus signs put angle 0 to the left:
        // radius 100 starts at (-100, 0).
        p.position = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    particles_.push_back(p);
}

void ParticleEmitter::stepParticle(Particle& p, float dt) {
    if (settings_.emitterType == ParticleSettings::EmitterType::Gravity) {
        Vec2 radial;
        const float distance = p.position.length();
        if (distance > 0.0f) radial = p.position / distance;
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 acceleration =
            radial * p.radialAcceleration + tangential * p.tangentialAcceleration + settings_.gravity;
        // The velocity changes first and the position then uses the new one: direction (50, 0)
        // with gravity (0, -100) and dt 0.1 becomes (50, -10) and moves the particle by (5, -1).
        p.direction += acceleration * dt;
        p.position += p.direction * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.position = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
    p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
    p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
    p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleEmitter::update(float dt, const Vec2& origin) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    if (active_ && settings_.emissionRate > 0.0f) {
        const float interval = 1.0f / settings_.emissionRate;
        const size_t capacity = static_cast<size_t>(settings_.maxParticles);
        if (particles_.size() < capacity) emitCounter_ += dt;
        // emitCounter_ holds time not yet paid out in particles: at 10 per second, a step of 0.25
        // s emits two and carries 0.05 s into the next update. The ageing loop below already runs
        // for particles emitted here.
        while (particles_.size() < capacity && emitCounter_ > interval) {
            emitOne(origin);
            emitCounter_ -= interval;
        }
        // A full pool does not bank time for a later flood of particles.
        if (particles_.size() >= capacity) emitCounter_ = std::min(emitCounter_, interval);
    }
    if (active_) {
        elapsed_ += dt;
        // Emission ran before this test, so even a duration of 0 can emit during its first update.
        // A duration of -1 never ends by itself.
        if (settings_.duration != -1.0f && settings_.duration < elapsed_) stopSystem();
    }

    // Careful: retiring swaps the last particle into the current slot, so the index only
    // advances past particles that stay.
    size_t index = 0;
    while (index < particles_.size()) {
        Particle& particle = particles_[index];
        particle.timeToLive -= dt;
        if (particle.timeToLive > 0.0f) {
            stepParticle(particle, dt);
            ++index;
        } else {
            // Takes constant time but changes the order: retiring A from A, B, C leaves C, B, and
            // C is then aged in the next pass of the loop.
            particles_[index] = particles_.back();
            particles_.pop_back();
        }
    }
}

Vec2 ParticleEmitter::drawPosition(const Particle& particle, const Vec2& origin) const {
    if (positionType_ == PositionType::Grouped) return particle.position;
    // A free particle is shifted back by the emitter's movement since its birth: emitted at (100,
    // 0) with position (5, 0), it is drawn at (-25, 0) when the node is at (130, 0), which is
    // still x = 105 in the parent's space.
    return particle.position + (particle.emittedAt - origin);
}

} // namespace engine
