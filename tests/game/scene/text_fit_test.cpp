// Messages fitted to the boxes the screens show them in: wrapped at the box, shrunk until they
// fit, never past the box's sides, and a message too long even at the smallest size logged.
#include "GameSceneFixture.h"

#include "scene/TextFit.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <string>

namespace scenetest {
namespace {

constexpr const char* kFont = "fonts/myfonts.TTF";

using TextFitTest = GameSceneTest;

TEST_F(TextFitTest, MessagesWrapAtTheBoxAndShrinkUntilTheyFitOrReachTheSmallestSize) {
    struct Case {
        const char* name;
        const char* text;
        float fontSize;
        engine::Size box;
        bool fits;
        bool shrinks; // the font steps down from its size
        int linesAtLeast;
    };
    const Case cases[] = {
        {"short, wide box", "loading", 40, {400, 200}, true, false, 1},
        {"sentence wraps at its size", "PLEASE CHECK YOUR NETWORK AND TRY AGAIN", 35, {300, 400}, true, false, 2},
        {"the board's failure message", "        LOAD FAILED! \nPLEASE CHECK YOUR NETWORK!", 35, {420, 120}, true, true, 2},
        {"a word wider than the box breaks", "CONNECTIONFAILEDWITHOUTANYSPACES", 35, {200, 400}, true, false, 2},
        {"Chinese wraps between characters", "加载失败！请检查你的网络连接后再试一次", 35, {240, 300}, true, false, 2},
        {"too long even at the smallest size", "THIS MESSAGE IS MUCH TOO LONG FOR A BOX THIS SMALL, EVEN AT ITS SMALLEST", 35, {120, 40}, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ScopedLogCapture log;
        engine::Label* label = engine::Label::createWithTTF(c.text, kFont, c.fontSize);
        ASSERT_NE(label, nullptr);
        const float smallest = 16.0f;
        EXPECT_EQ(fitLabelToBox(label, c.box, smallest), c.fits);
        const engine::Size shown = label->getContentSize();
        const float size = label->getTTFConfig().fontSize;
        // Never past the box's sides, whether it fits or not.
        EXPECT_LE(shown.width, c.box.width + 0.5f);
        EXPECT_GE(label->getStringNumLines(), c.linesAtLeast);
        EXPECT_GE(size, smallest);
        // No line starts or ends with the spaces that centred it by hand.
        EXPECT_EQ(label->getString().find(" \n"), std::string::npos);
        EXPECT_NE(label->getString().front(), ' ');
        if (c.shrinks) {
            EXPECT_LT(size, c.fontSize);
        } else {
            EXPECT_EQ(size, c.fontSize);
        }
        if (c.fits) {
            EXPECT_LE(shown.height, c.box.height + 0.5f);
            EXPECT_FALSE(log.contains("text fit:"));
        } else {
            // Clamped at the smallest step and logged with the message.
            EXPECT_LT(size, smallest + 2.0f);
            EXPECT_TRUE(log.contains("text fit: \"THIS MESSAGE"));
        }
    }
}

TEST_F(TextFitTest, NoLabelOrAnEmptyBoxIsNotFitted) {
    engine::Label* label = engine::Label::createWithTTF("loading", kFont, 40);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(fitLabelToBox(nullptr, {100, 100}));
    EXPECT_FALSE(fitLabelToBox(label, {0, 100}));
    EXPECT_FALSE(fitLabelToBox(label, {100, -1}));
    EXPECT_EQ(label->getTTFConfig().fontSize, 40.0f);
}

// A count fitted by its last number keeps one line in the width for every number on the way,
// and keeps showing the text it had; a count that fits at its size stays at that size.
TEST_F(TextFitTest, ACountFitsItsWidthByItsLastNumberAndKeepsItsText) {
    struct Case {
        const char* last;
        float width;
        bool fits;
        bool shrinks;
    };
    const Case cases[] = {{"+64", 200, true, false}, {"+6480", 110, true, true}, {"+64800000", 40, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        engine::ScopedLogCapture log;
        engine::Label* label = engine::Label::createWithTTF("+0", kFont, 48);
        ASSERT_NE(label, nullptr);
        label->retain();
        EXPECT_EQ(fitCountToWidth(label, c.last, c.width, 24), c.fits);
        EXPECT_EQ(label->getString(), "+0");
        EXPECT_EQ(label->getTTFConfig().fontSize < 48, c.shrinks);
        if (c.fits) {
            // Every number of as many digits on the way, up to the last, holds one line.
            const std::string last = c.last;
            for (const std::string& shown : {last, std::string("+") + std::string(last.size() - 1, '1')}) {
                label->setString(shown);
                EXPECT_EQ(label->getStringNumLines(), 1) << shown;
            }
        }
        label->release();
    }
}

} // namespace
} // namespace scenetest
