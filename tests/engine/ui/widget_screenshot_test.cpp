// Widgets drawn offscreen and checked pixel by pixel: panel backgrounds, clipping, the pressed
// picture of a button, list rows scrolled under the list's clip.
#include "engine/platform/Runner.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "WidgetFixture.h"

namespace {

using engine::Color4B;
using engine::Size;
using engine::Vec2;
namespace ui = engine::ui;

const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kYellow(255, 255, 0, 255);
// A pixel that nothing was drawn on reads back as opaque black, hence the alpha of 255.
const Color4B kClear(0, 0, 0, 255);

class WidgetScreenshotTest : public widgettest::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        engine::BackendConfig config;
        config.width = 540;
        config.height = 960;
        ASSERT_TRUE(backend.open(config));
        // One flat colour per picture, so a single pixel tells which of them was drawn there.
        addFrame("green.png", 300, 50, kGreen);
        addFrame("blue.png", 100, 40, kBlue);
        addFrame("yellow.png", 100, 40, kYellow);
    }
    void TearDown() override {
        backend.close();
        WidgetFixture::TearDown();
    }
    // The pixel at a design point (y up), after drawing one frame.
    Color4B pixelAt(float x, float y) {
        // Reads the last drawn frame and draws nothing itself, so a test calls draw() first. Rows
        // count from the top here: y 180 becomes row 960 - 1 - 180 = 779.
        return backend.frame().pixelAt(static_cast<int>(x), static_cast<int>(960 - 1 - y));
    }
    void draw() { engine::runFrames(backend, 1); }

    engine::OffscreenBackend backend;
};

TEST_F(WidgetScreenshotTest, PanelDrawsItsBackgroundAndClipsItsChildren) {
    auto* panel = ui::Layout::create();
    panel->setContentSize(Size(200, 100));
    panel->setPosition(100, 100); // x 100..300, y 100..200
    panel->setBackGroundColor(engine::Color3B(255, 0, 0));
    auto* image = ui::ImageView::create("green.png", ui::TextureResType::PLIST);
    image->setAnchorPoint(Vec2::ZERO);
    image->setPosition(50, 10); // x 150..450 in the world, y 110..160
    panel->addChild(image);
    scene->addChild(panel);

    draw();
    // x 120 is left of the picture's edge at 150 and y 180 is above its top at 160, so just the
    // background is here. The point at x 350 below is past the panel's right edge at 300 but still
    // on the picture.
    EXPECT_EQ(pixelAt(120, 180), kRed) << "background";
    EXPECT_EQ(pixelAt(200, 130), kGreen) << "child inside the panel";
    EXPECT_EQ(pixelAt(350, 130), kGreen) << "no clipping yet";

    panel->setClippingEnabled(true);
    draw();
    EXPECT_EQ(pixelAt(200, 130), kGreen);
    EXPECT_EQ(pixelAt(310, 130), kClear) << "cut off at the panel's edge";

    panel->setBackGroundColorOpacity(0);
    draw();
    EXPECT_EQ(pixelAt(120, 180), kClear) << "a transparent background draws nothing";
}

TEST_F(WidgetScreenshotTest, ButtonShowsItsPressedPictureWhileTouched) {
    auto* button = ui::Button::create("blue.png", "yellow.png", "", ui::TextureResType::PLIST);
    button->setPosition(270, 480);
    scene->addChild(button);
    draw();
    EXPECT_EQ(pixelAt(270, 480), kBlue);
    dispatcher()->dispatchTouchBegan(0, Vec2(270, 480));
    draw();
    EXPECT_EQ(pixelAt(270, 480), kYellow);
    // Ends the touch first, so the disabled look is not checked on a button still pressed.
    dispatcher()->dispatchTouchEnded(0, Vec2(270, 480));
    button->setEnabled(false);
    draw();
    const Color4B grey = pixelAt(270, 480);
    // Plain blue has r equal to g as well, so it is the second check, g against b, that tells grey
    // from blue or yellow.
    EXPECT_EQ(grey.r, grey.g) << "disabled without its own picture: the normal one in grey";
    EXPECT_EQ(grey.g, grey.b);
}

TEST_F(WidgetScreenshotTest, ListShowsOnlyTheRowsInsideItsBox) {
    auto* list = ui::ListView::create();
    list->setAnchorPoint(Vec2::ZERO);
    list->setContentSize(Size(300, 100)); // x 100..400, y 100..200
    list->setPosition(100, 100);
    scene->addChild(list);
    // Three rows of 50 points need at least 150 in a box of 100, so at offset 0 the third lies
    // wholly below y 100, outside the clip. The rows are as wide as the list, so x 250 meets each
    // of them.
    for (const char* frame : {"green.png", "green.png", "green.png"}) {
        list->pushBackCustomItem(ui::ImageView::create(frame, ui::TextureResType::PLIST));
    }
    draw();
    EXPECT_EQ(pixelAt(250, 190), kGreen) << "first row at the top";
    EXPECT_EQ(pixelAt(250, 210), kClear) << "nothing above the list";
    EXPECT_EQ(pixelAt(250, 90), kClear) << "the third row is clipped below";
    // At the bottom the last row fills y 100 to 150.
    list->jumpToBottom();
    draw();
    EXPECT_EQ(pixelAt(250, 110), kGreen) << "last row at the bottom";
}

} // namespace
