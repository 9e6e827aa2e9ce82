// The build keeps floating-point results the same on the desktop and the phone: a multiply and
// an add stay two roundings, never one fused multiply-add (which GCC for 64-bit ARM emits by
// default). Particle bursts, replays and the game's stored hashes rely on it.
#include <gtest/gtest.h>

namespace {

// Hidden from the optimiser, so that the sums below are computed at run time with the flags
// the game's code is built with.
template <typename T>
T atRunTime(T value) {
    volatile T kept = value;
    return kept;
}

TEST(FloatRoundingTest, AProductIsRoundedBeforeItIsAdded) {
    // (1 + e)^2 = 1 + 2e + e^2, where e^2 lies below the type's precision: the rounded product
    // is 1 + 2e and each difference is exactly 0. A fused multiply-add keeps e^2 instead.
    const float ef = 1.0f / 4096.0f; // 2^-12
    const float af = atRunTime(1.0f + ef);
    EXPECT_EQ(af * af - atRunTime(1.0f + 2 * ef), 0.0f);

    const double ed = 1.0 / 1073741824.0; // 2^-30
    const double ad = atRunTime(1.0 + ed);
    EXPECT_EQ(ad * ad - atRunTime(1.0 + 2 * ed), 0.0);
}

} // namespace
