// Floats from a generator's integers by our own arithmetic: the ends of the range, and the
// first draws of a seeded generator, which must be the same on every standard library.
#include "engine/base/RandomMapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// A generator that answers the given integers in turn.
struct ScriptedGenerator {
    using result_type = uint32_t;
    static constexpr result_type min() { return 1; }
    static constexpr result_type max() { return 2147483646; } // the range of std::minstd_rand
    std::vector<result_type> values;
    size_t next = 0;
    result_type operator()() { return values[next++ % values.size()]; }
};

TEST(RandomMapping, EndsOfTheRangeMapInsideTheHalfOpenInterval) {
    struct Case {
        uint32_t value;
        float unit;
        float minus1To1;
    };
    const Case cases[] = {
        {1, 0.0f, -1.0f},                             // the smallest integer
        {1073741824, 0.5f, 0.0f},                     // the middle of 2147483646 values
        {2147483646, 0x1.fffffep-1f, 0x1.fffffcp-1f}, // the largest: below 1 even after rounding
    };
    for (const Case& c : cases) {
        ScriptedGenerator generator{{c.value}};
        EXPECT_EQ(engine::randomUnit(generator), c.unit) << c.value;
        EXPECT_EQ(engine::randomMinus1To1(generator), c.minus1To1) << c.value;
    }
}

TEST(RandomMapping, ASeedGivesTheSameDrawsOnEveryStandardLibrary) {
    // std::minstd_rand's integers are fixed by the C++ standard; the mapping is ours. These are
    // the first draws of the particle emitters' default seed.
    std::minstd_rand generator(0x5eed);
    std::vector<float> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(engine::randomMinus1To1(generator));
    const std::vector<float> expected = {0x1.7ac4ap-4f, -0x1.02f9fcp-2f, -0x1.f10f8p-5f, -0x1.d142a6p-1f, -0x1.aafafp-2f, 0x1.358b98p-2f};
    EXPECT_EQ(draws, expected);
}

TEST(RandomMappingTest, RandomBetweenStaysInsideItsHalfOpenRangeAndSpansIt) {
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

} // namespace
