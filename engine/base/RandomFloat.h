#pragma once
// Floats drawn from the standard's minimal-standard generator by a mapping of our own. The
// generator's integers are fixed by the standard; the standard distributions are not, so a
// library change would change every particle and shake. This mapping is the same everywhere.

#include <random>

namespace engine {

// A float in [0, 1): the generator's next integer, from its range [min, max], scaled down.
inline float randomUnit(std::minstd_rand& generator) {
    constexpr double span = static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min()) + 1.0;
    const float unit = static_cast<float>(static_cast<double>(generator() - std::minstd_rand::min()) / span);
    // Rounding to float may reach 1 for the top integers; keep the interval open.
    return unit < 1.0f ? unit : 0.0f;
}

// A float in [a, b) (a itself when a equals b).
inline float randomBetween(std::minstd_rand& generator, float a, float b) {
    const float value = a + (b - a) * randomUnit(generator);
    return value < b ? value : a;
}

} // namespace engine
