/*
 * Checks that engine::decodeUtf8 turns bytes into code points and puts one U+FFFD in place of each
 * byte it cannot use.
 */
#include "engine/render/TrueTypeFont.h"

#include <gtest/gtest.h>

namespace {

TEST(DecodeUtf8, ReadsCodePointsAndReplacesEachBadByte) {
    struct Case {
        std::string text;
        std::vector<uint32_t> expected;
    };
    // The letter A has its own literal because a \x escape takes in every hex digit after it:
    // "\xB8A" would be one escape, not two characters.
    const Case cases[] = {
        {"", {}},
        {"Ab 9", {'A', 'b', ' ', '9'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE4\xB8\xAD", {0x4E2D}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}}, // cut short
        {"\xE4\xB8"
         "A",
         {0xFFFD, 0xFFFD, 'A'}},                    // cut short before an ASCII letter
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},             // overlong slash
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}, // a surrogate
        {"\xFF"
         "x",
         {0xFFFD, 'x'}},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::decodeUtf8(c.text), c.expected) << c.text;
}

} // namespace
