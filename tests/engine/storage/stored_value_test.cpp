// Reading an entry back as another kind than it was written as, through the store.
#include "engine/storage/KeyValueStore.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

namespace {

using engine::KeyValueStore;

// One row of the table: a write to key "k" and the answers expected from five typed reads of it.
// The write has to use "k", since the test body reads that key back.
struct CrossRead {
    const char* name;
    std::function<void(KeyValueStore&)> write;
    // Together with the next field this tells a real answer from a fallback. Equal values mean
    // that the entry decided, while false here and true there mean that each default came back, as
    // for the string " 42 ".
    bool asBool;     // read with default false
    bool asBoolTrue; // read with default true
    // No row stores -1, so -1 here and in asFloat stands for the default. The float 1e20 gives it
    // because it is outside the range of int, while -2.75 gives -2, cut toward zero.
    int asInteger;   // read with default -1
    float asFloat;   // read with default -1
    const char* asString;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the
    // raw bytes of the struct.
    friend void PrintTo(const CrossRead& c, std::ostream* os) { *os << c.name; }
};

class CrossKindRead : public ::testing::TestWithParam<CrossRead> {};

TEST_P(CrossKindRead, FollowsTheDocumentedRules) {
    const CrossRead& c = GetParam();
    testsupport::TempDir dir;
    {
        // The inner scope destroys this store before the second one opens the same path, so the
        // reads cannot be answered from the writer's memory.
        KeyValueStore writer(dir.file("store.sqlite"));
        c.write(writer);
    }
    KeyValueStore store(dir.file("store.sqlite")); // the rules hold after loading from disk too
    EXPECT_EQ(store.getBoolForKey("k", false), c.asBool);
    EXPECT_EQ(store.getBoolForKey("k", true), c.asBoolTrue);
    EXPECT_EQ(store.getIntegerForKey("k", -1), c.asInteger);
    // The comparison is exact. The float just above 0.3f must not collapse into 0.3f, which is why
    // its text in the table needs the digits 0.30000004.
    EXPECT_EQ(store.getFloatForKey("k", -1.0f), c.asFloat);
    EXPECT_EQ(store.getStringForKey("k", "default"), c.asString);
}

// The last argument names each test after its row, so a new row needs a unique name without spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, CrossKindRead,
    ::testing::Values(
        CrossRead{"BoolTrue", [](KeyValueStore& s) { s.setBoolForKey("k", true); }, true, true, 1, 1.0f, "true"},
        CrossRead{"BoolFalse", [](KeyValueStore& s) { s.setBoolForKey("k", false); }, false, false, 0, 0.0f, "false"},
        CrossRead{"IntZero", [](KeyValueStore& s) { s.setIntegerForKey("k", 0); }, false, false, 0, 0.0f, "0"},
        CrossRead{"IntNegative", [](KeyValueStore& s) { s.setIntegerForKey("k", -12); }, true, true, -12, -12.0f, "-12"},
        CrossRead{"FloatFraction", [](KeyValueStore& s) { s.setFloatForKey("k", -2.75f); }, true, true, -2, -2.75f, "-2.75"},
        CrossRead{"FloatHalf", [](KeyValueStore& s) { s.setFloatForKey("k", 0.5f); }, true, true, 0, 0.5f, "0.5"},
        CrossRead{"FloatTooBigForInt", [](KeyValueStore& s) { s.setFloatForKey("k", 1e20f); }, true, true, -1, 1e20f, "1e+20"},
        CrossRead{"FloatNeedsMoreDigits", [](KeyValueStore& s) { s.setFloatForKey("k", std::nextafter(0.3f, 1.0f)); }, true, true, 0, std::nextafter(0.3f, 1.0f), "0.30000004"},
        CrossRead{"StringInteger", [](KeyValueStore& s) { s.setStringForKey("k", " 42 "); }, false, true, 42, 42.0f, " 42 "},
        CrossRead{"StringOne", [](KeyValueStore& s) { s.setStringForKey("k", "1"); }, true, true, 1, 1.0f, "1"},
        CrossRead{"StringTrueWord", [](KeyValueStore& s) { s.setStringForKey("k", "true"); }, true, true, -1, -1.0f, "true"},
        CrossRead{"StringFalseWord", [](KeyValueStore& s) { s.setStringForKey("k", "false"); }, false, false, -1, -1.0f, "false"},
        CrossRead{"StringDecimal", [](KeyValueStore& s) { s.setStringForKey("k", "2.5"); }, false, true, -1, 2.5f, "2.5"},
        CrossRead{"StringTrailingJunk", [](KeyValueStore& s) { s.setStringForKey("k", "12abc"); }, false, true, -1, -1.0f, "12abc"},
        CrossRead{"StringIntOverflow", [](KeyValueStore& s) { s.setStringForKey("k", "99999999999"); }, false, true, -1, 99999999999.0f, "99999999999"},
        CrossRead{"StringNotFinite", [](KeyValueStore& s) { s.setStringForKey("k", "inf"); }, false, true, -1, -1.0f, "inf"},
        CrossRead{"StringEmpty", [](KeyValueStore& s) { s.setStringForKey("k", ""); }, false, true, -1, -1.0f, ""}),
    [](const ::testing::TestParamInfo<CrossRead>& param) { return std::string(param.param.name); });

} // namespace
