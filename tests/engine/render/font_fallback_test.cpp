// Glyphs a font lacks come from the fallback fonts: Chinese text in the main (Latin) font draws
// the CJK font's glyphs instead of the missing-glyph box.
#include "engine/render/TrueTypeFont.h"

#include <gtest/gtest.h>

namespace {

using engine::TrueTypeFont;

constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr uint32_t kZhong = 0x4E2D; // 中
constexpr uint32_t kWen = 0x6587;   // 文

class FontFallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = TrueTypeFont::getFallbackFonts();
        TrueTypeFont::purgeCache();
    }
    void TearDown() override {
        TrueTypeFont::setFallbackFonts(saved_);
        TrueTypeFont::purgeCache();
    }
    std::vector<std::string> saved_;
};

// Glyphs compare by their pictures.
bool sameGlyph(const TrueTypeFont::Glyph& a, const TrueTypeFont::Glyph& b) {
    return a.width == b.width && a.height == b.height && a.advance == b.advance && a.coverage == b.coverage;
}

TEST_F(FontFallbackTest, MissingGlyphsComeFromTheFirstFallbackThatHasThem) {
    TrueTypeFont::setFallbackFonts({"fonts/not-there.ttf", kCjkFont});
    auto latin = TrueTypeFont::load(kLatinFont, 32);
    auto cjk = TrueTypeFont::load(kCjkFont, 32);
    ASSERT_TRUE(latin && cjk) << "both font packages are installed by scripts/setup";
    ASSERT_FALSE(latin->hasGlyph(kZhong));
    ASSERT_TRUE(cjk->hasGlyph(kZhong));
    for (uint32_t codepoint : {kZhong, kWen}) {
        const TrueTypeFont::Glyph& drawn = latin->glyph(codepoint);
        EXPECT_TRUE(sameGlyph(drawn, cjk->glyph(codepoint))) << codepoint;
        EXPECT_GT(drawn.advance, 20);
    }
    // The font's own glyphs stay its own.
    EXPECT_FALSE(sameGlyph(latin->glyph('A'), cjk->glyph('A')));
}

TEST_F(FontFallbackTest, WithoutAFallbackTheMissingGlyphBoxIsDrawnAndTwoFontsNeverAskEachOtherRound) {
    TrueTypeFont::setFallbackFonts({});
    auto latin = TrueTypeFont::load(kLatinFont, 32);
    ASSERT_TRUE(latin);
    const TrueTypeFont::Glyph box = latin->glyph(kZhong);
    EXPECT_TRUE(sameGlyph(box, latin->glyph(kWen))); // both the same missing-glyph picture

    // Each font lists the other: a code point neither has ends in the asking font's own box.
    TrueTypeFont::purgeCache();
    TrueTypeFont::setFallbackFonts({kLatinFont, kCjkFont});
    auto again = TrueTypeFont::load(kLatinFont, 32);
    const uint32_t unassigned = 0x10FFFD;
    const TrueTypeFont::Glyph& none = again->glyph(unassigned);
    EXPECT_EQ(none.advance, box.advance);
}

} // namespace
