// Text in every language the message tables hold: a Chinese message shown as a toast draws the
// CJK glyphs from the fallback font, not the main font's missing-glyph boxes.
#include "FrontEndFixture.h"

#include "data/LaungeData.h"
#include "host/ToastOverlay.h"

#include "engine/render/TrueTypeFont.h"
#include "engine/resource/Image.h"

#include <fstream>

namespace apptest {
namespace {

using ChineseToastTest = FrontEndTest;

// The pixels of the band of rows [top, bottom) of a PNG.
std::vector<uint8_t> band(const std::string& path, int top, int bottom) {
    engine::Image picture;
    EXPECT_TRUE(picture.initWithImageFile(path)) << path;
    std::vector<uint8_t> rows;
    const size_t stride = static_cast<size_t>(picture.width()) * 4;
    for (int y = top; y < bottom && y < picture.height(); ++y)
        rows.insert(rows.end(), picture.data() + static_cast<size_t>(y) * stride,
                    picture.data() + static_cast<size_t>(y + 1) * stride);
    return rows;
}

TEST_F(ChineseToastTest, AChineseErrorMessageDrawsChineseGlyphs) {
    LaungeData messages;
    ASSERT_TRUE(messages.loadFromFile("errorcode_cn"));
    const _LaungeProperty* message = messages.getPropertyById("NET_UNAVAILABLE");
    ASSERT_NE(message, nullptr);
    ASSERT_EQ(std::string(message->str), "请检查网络后重试");
    ASSERT_FALSE(engine::TrueTypeFont::getFallbackFonts().empty());

    preparePlayer({});
    enterWelcome();
    const std::vector<std::string> fallbacks = engine::TrueTypeFont::getFallbackFonts();
    std::string shots[2];
    for (int withFallback = 1; withFallback >= 0; --withFallback) {
        engine::TrueTypeFont::setFallbackFonts(withFallback ? fallbacks : std::vector<std::string>{});
        engine::TrueTypeFont::purgeCache();
        ASSERT_TRUE(ToastOverlay::showOnRunningScene(message->str));
        frames(2);
        shots[withFallback] = screenshot(withFallback ? "chinese_toast" : "chinese_toast_boxes");
    }
    engine::TrueTypeFont::setFallbackFonts(fallbacks);
    engine::TrueTypeFont::purgeCache();
    // The toast sits near the bottom; without the fallback the same text is a row of boxes.
    EXPECT_NE(band(shots[1], 700, 960), band(shots[0], 700, 960)) << "see " << shots[1];
}

} // namespace
} // namespace apptest
