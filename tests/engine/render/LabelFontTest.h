#pragma once
// Fixture of the label screenshot tests: the screenshot fixture with a real font installed as the
// game's font file, so labels draw real glyphs, and the font cache emptied afterwards.

#include "ScreenshotTest.h"

#include "engine/render/TrueTypeFont.h"

#include <fstream>
#include <iterator>
#include <string>

namespace rendertest {

class LabelFontTest : public ScreenshotTest {
protected:
    static constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    void SetUp() override {
        ScreenshotTest::SetUp();
        std::ifstream in(kSystemFont, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << "the DejaVu font is part of the project's packages";
        res.writeText("fonts/myfonts.TTF", bytes);
    }
    void TearDown() override {
        ScreenshotTest::TearDown();
        engine::TrueTypeFont::purgeCache();
    }
};

} // namespace rendertest
