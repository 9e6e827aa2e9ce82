// The glyph cache behind outlined labels: each glyph's grown coverage is kept by its font and
// equals growing the glyph on its own, and a label whose text changes draws exactly what a
// fresh label of that text draws (nothing of the old text stays in its reused buffers).
#include "engine/base/AutoreleasePool.h"
#include "engine/render/TrueTypeFont.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class LabelGlyphCacheTest : public ::testing::Test {
protected:
    void TearDown() override { engine::TrueTypeFont::purgeCache(); }
};

TEST_F(LabelGlyphCacheTest, AGlyphsGrownCoverageIsTheGlyphGrownOnItsOwnAndIsKept) {
    auto font = engine::TrueTypeFont::load(kSystemFont, 50);
    ASSERT_NE(font, nullptr);
    for (uint32_t codepoint : {uint32_t('8'), uint32_t('g'), uint32_t('1')}) {
        for (int radius : {1, 2, 3}) {
            const engine::TrueTypeFont::Glyph& g = font->glyph(codepoint);
            const int width = g.width + 2 * radius;
            const int height = g.height + 2 * radius;
            std::vector<uint8_t> padded(static_cast<size_t>(width * height), 0);
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x)
                    padded[static_cast<size_t>((y + radius) * width + x + radius)] =
                        g.coverage[static_cast<size_t>(y * g.width + x)];
            const std::vector<uint8_t>& grown = font->outlineCoverage(codepoint, radius);
            EXPECT_EQ(grown, engine::dilateCoverage(padded, width, height, radius)) << codepoint << " r" << radius;
            // The second request is the kept copy.
            EXPECT_EQ(&font->outlineCoverage(codepoint, radius), &grown);
        }
    }
}

std::vector<uint8_t> pixelsOf(const engine::Label& label) {
    if (label.getTexture() == nullptr) return {};
    return label.getTexture()->getImage().pixels();
}

TEST_F(LabelGlyphCacheTest, AChangedTextDrawsExactlyWhatAFreshLabelOfItDraws) {
    struct Case {
        const char* before;
        const char* between;
        const char* after;
        int outline;
    };
    // Texts of one size reuse the buffers: the last one is drawn over memory that held another.
    const Case cases[] = {
        {"888", "8", "1", 2},
        {"1", "88", "8888", 2},
        {"12340", "88888", "12350", 2},
        {"99", "88", "10", 0},
        {"+20", "+88", "+40", 3},
    };
    for (const Case& c : cases) {
        engine::Label* changing = engine::Label::createWithTTF(c.before, kSystemFont, 50);
        engine::Label* fresh = engine::Label::createWithTTF(c.after, kSystemFont, 50);
        ASSERT_NE(changing, nullptr);
        ASSERT_NE(fresh, nullptr);
        if (c.outline > 0) {
            changing->enableOutline(engine::Color4B(0, 0, 0, 255), c.outline);
            fresh->enableOutline(engine::Color4B(0, 0, 0, 255), c.outline);
        }
        changing->retain();
        fresh->retain();
        // Each end of frame frees the picture's extra hold, so the next text reuses its memory.
        engine::AutoreleasePool::getInstance().clear();
        changing->setString(c.between);
        engine::AutoreleasePool::getInstance().clear();
        changing->setString(c.after);
        EXPECT_EQ(changing->getContentSize().width, fresh->getContentSize().width) << c.after;
        EXPECT_EQ(pixelsOf(*changing), pixelsOf(*fresh)) << c.before << " -> " << c.after;
        EXPECT_FALSE(pixelsOf(*fresh).empty());
        changing->release();
        fresh->release();
    }
}

} // namespace

// Filtering a scaled label mixes its clear pixels into the letters' edges: they carry the
// edge's colour (the outline's, or the text's without one), never black, and stay clear.
TEST_F(LabelGlyphCacheTest, TheClearPixelsAroundTheLettersCarryTheEdgeColour) {
    struct Case {
        bool outlined;
        engine::Color4B expected;
    };
    for (const Case& c : {Case{false, engine::Color4B(250, 200, 40, 0)}, Case{true, engine::Color4B(20, 60, 200, 0)}}) {
        SCOPED_TRACE(c.outlined);
        engine::Label* label = engine::Label::createWithTTF("8g", kSystemFont, 50);
        ASSERT_NE(label, nullptr);
        label->setTextColor(engine::Color4B(250, 200, 40, 255));
        if (c.outlined) label->enableOutline(engine::Color4B(20, 60, 200, 255), 2);
        label->setString("18g"); // a change reuses the buffers
        const engine::Image& image = label->getTexture()->getImage();
        int clear = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const engine::Color4B pixel = image.pixelAt(x, y);
                if (pixel.a != 0) continue;
                ++clear;
                ASSERT_EQ(pixel.r, c.expected.r) << x << "," << y;
                ASSERT_EQ(pixel.g, c.expected.g) << x << "," << y;
                ASSERT_EQ(pixel.b, c.expected.b) << x << "," << y;
            }
        }
        EXPECT_GT(clear, 0);
        engine::AutoreleasePool::getInstance().clear();
    }
}
