#pragma once
// Floats from a random generator's integers, by arithmetic of ours. The generators of <random>
// (std::minstd_rand, std::mt19937) give the same integers on every standard library, but its
// distributions do not: std::uniform_real_distribution on the phone's library and on the
// desktop's turn one seed into different bursts. Everything outside the game's rules that draws
// random numbers (particles, the bot) maps integers to floats here, so a seed means the same
// effect everywhere.
//
// Exact and portable: one integer per call, mapped in double precision (exact for generators
// of up to 53 bits of range) and rounded once to float.

#include <cstdint>

namespace engine {

// Uniform in [0, 1): (value - min) / (max - min + 1), kept below 1 after rounding to float.
template <class Generator>
float randomUnit(Generator& generator) {
    const double range = static_cast<double>(Generator::max() - Generator::min()) + 1.0;
    const double offset = static_cast<double>(generator() - Generator::min());
    const float unit = static_cast<float>(offset / range);
    return unit < 1.0f ? unit : 0x1.fffffep-1f; // the largest float below 1
}

// Uniform in [-1, 1): the variance factor of particle settings.
template <class Generator>
float randomMinus1To1(Generator& generator) {
    return 2.0f * randomUnit(generator) - 1.0f;
}

// Uniform in [a, b) (a itself when a equals b): shakes and other effects.
template <class Generator>
float randomBetween(Generator& generator, float a, float b) {
    const float value = a + (b - a) * randomUnit(generator);
    return value < b ? value : a;
}

} // namespace engine
