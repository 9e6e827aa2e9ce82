// Floats from the generator by our own mapping: within their bounds, spread over them, and
// the same sequence for the same seed on every standard library.
#include "engine/base/RandomFloat.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomFloatTest, StaysInsideItsHalfOpenRangeAndSpansIt) {
    std::minstd_rand generator(7);
    float low = 1.0f;
    float high = -1.0f;
    for (int i = 0; i < 20000; ++i) {
        const float value = engine::randomBetween(generator, -2.0f, 3.0f);
        ASSERT_GE(value, -2.0f);
        ASSERT_LT(value, 3.0f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_LT(low, -1.99f);
    EXPECT_GT(high, 2.99f);
    std::minstd_rand same(7);
    EXPECT_EQ(engine::randomBetween(same, 4.0f, 4.0f), 4.0f);
}

TEST(RandomFloatTest, TheMappingIsOursSoTheSequenceIsFixed) {
    // minstd_rand's first integers from seed 1 are fixed by the standard: 48271, 182605794.
    std::minstd_rand generator(1);
    EXPECT_FLOAT_EQ(engine::randomUnit(generator), 48270.0f / 2147483646.0f);
    EXPECT_FLOAT_EQ(engine::randomUnit(generator), 182605793.0f / 2147483646.0f);
}

} // namespace
