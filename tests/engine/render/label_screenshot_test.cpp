// Labels, nine-slice sprites and render textures drawn offscreen.

#include "LabelFontTest.h"

#include "engine/base/Log.h"
#include "engine/render/TrueTypeFont.h"
#include "engine/base/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "support/TempDir.h"
#include "support/AssertionLines.h"

#include <fstream>

using namespace engine;
using namespace rendertest;

namespace {

// Draws labels, nine-slice panels and render textures into an offscreen picture and checks the
// pixels that come out. A test writes the pictures it needs into the resources, builds a node,
// adds it to the scene and calls draw; pixel reads show the last frame drawn, so a change to a
// node shows only after another draw. Checks on size, line count or font need no frame. Design
// coordinates run upward from the lower left, while pixels of an Image count rows from the top.
class LabelScreenshot : public LabelFontTest {
protected:
    // The bounding box (design points) of every pixel that is not the background.
    Rect drawnBox() const {
        // The minimums start beyond any picture coordinate and the maximums below zero, so the
        // first drawn pixel sets all four.
        int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (at(x, y) != kBackground) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        // maxX is still -1 only when no pixel differs from the background; callers see the empty
        // frame as a width of 0.
        if (maxX < 0) return Rect::ZERO;
        // Both end pixels belong to the box, hence the + 1: columns 40 to 159 give a width of 120
        // and a getMaxX of 160.
        return Rect(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
                    static_cast<float>(maxY - minY + 1));
    }
    // Counts over the whole picture, not just one node's box. With a small tolerance the blended
    // pixels at the letters' edges drop out and nearly solid ones remain.
    int countNear(Color4B colour, int tolerance) const {
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (nearColor(at(x, y), colour, tolerance)) ++count;
        return count;
    }
};

TEST_F(LabelScreenshot, DrawsInsideItsBoxWithItsOutline) {
    Label* label = Label::createWithTTF("HI", "fonts/myfonts.TTF", 40, Size(120, 60), TextHAlignment::CENTER,
                                        TextVAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B(255, 255, 255, 255));
    label->enableOutline(Color4B(255, 0, 0, 255), 3);
    label->setPosition(100, 75);
    scene->addChild(label);
    // With given dimensions the outline must fit inside them; it doesn't widen the box.
    EXPECT_EQ(label->getContentSize(), Size(120, 60));
    draw("label_outline");
    Rect box = drawnBox();
    // Stops here on an empty frame, since the stem columns below are reckoned from the box's left
    // side.
    ASSERT_GT(box.size.width, 0);
    // Everything drawn lies inside the label's box (40..160, 45..105) ...
    EXPECT_GE(box.getMinX(), 40);
    EXPECT_LE(box.getMaxX(), 160);
    EXPECT_GE(box.getMinY(), 45);
    EXPECT_LE(box.getMaxY(), 105);
    // ... centred on it, as the alignment asks ...
    EXPECT_NEAR(box.getMidX(), 100, 3);
    EXPECT_NEAR(box.getMidY(), 75, 4);
    // ... with a white fill and a red outline around it: the outline ring is larger.
    EXPECT_GT(countNear(kWhite, 10), 50);
    EXPECT_GT(countNear(kRed, 10), 50);
    // The middle of the H's left stem is fill, just left of it is outline.
    int stemX = static_cast<int>(box.getMinX()) + 5;
    // The outline is 3 points wide, so 5 columns in is past it and inside the stem, while 1 column
    // in is still ring. The ring's outer columns may be partly blended, hence the looser tolerance
    // there.
    EXPECT_TRUE(nearColor(at(stemX, 75), kWhite, 10)) << stemX;
    EXPECT_TRUE(nearColor(at(static_cast<int>(box.getMinX()) + 1, 75), kRed, 40));
}

TEST_F(LabelScreenshot, FitsItsTextWithoutDimensionsAndWrapsWithThem) {
    Label* fitting = Label::createWithTTF("Score", "fonts/myfonts.TTF", 24);
    ASSERT_NE(fitting, nullptr);
    // A copy taken before the text changes, to compare with the longer text's width further down.
    Size fit = fitting->getContentSize();
    EXPECT_GT(fit.width, 40);
    EXPECT_EQ(fitting->getStringNumLines(), 1);
    EXPECT_FLOAT_EQ(fit.height, fitting->getLineHeight());

    // A height of 0 leaves the height to the text: the width stays at 80 and each wrapped line
    // adds one line height.
    Label* wrapped = Label::createWithTTF("one two three four", "fonts/myfonts.TTF", 24, Size(80, 0));
    ASSERT_NE(wrapped, nullptr);
    EXPECT_GE(wrapped->getStringNumLines(), 2);
    EXPECT_EQ(wrapped->getContentSize().width, 80);
    EXPECT_FLOAT_EQ(wrapped->getContentSize().height, wrapped->getLineHeight() * wrapped->getStringNumLines());
    Label* lines = Label::createWithTTF("a\nb\nc", "fonts/myfonts.TTF", 20);
    EXPECT_EQ(lines->getStringNumLines(), 3);

    // Changing the text re-lays the box; the empty text has none.
    fitting->setString("Score 12345");
    EXPECT_GT(fitting->getContentSize().width, fit.width);
    fitting->setString("");
    EXPECT_EQ(fitting->getContentSize(), Size(0, 0));
    // After an empty text there is no texture at all, so code that reads it must check for null.
    EXPECT_EQ(fitting->getTexture(), nullptr);
}

TEST_F(LabelScreenshot, RightAlignedTextEndsAtTheRightEdge) {
    Label* label = Label::createWithTTF("77", "fonts/myfonts.TTF", 30, Size(150, 40), TextHAlignment::RIGHT,
                                        TextVAlignment::BOTTOM);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(20, 20);
    scene->addChild(label);
    draw("label_right");
    Rect box = drawnBox();
    EXPECT_NEAR(box.getMaxX(), 170, 4);
    // The box spans x 20 to 170 with its middle at 95, so text starting right of 100 can be
    // neither left-aligned nor centred.
    EXPECT_GT(box.getMinX(), 100);
    EXPECT_GE(box.getMinY(), 20);
}

TEST_F(LabelScreenshot, MissingFontFailsCleanly) {
    ScopedLogCapture capture;
    EXPECT_EQ(Label::createWithTTF("x", "fonts/none.TTF", 20), nullptr);
    // This file exists but can't be parsed, a different failure from the missing path above; both
    // must give null.
    res.writeText("fonts/fake.TTF", "this is no font");
    EXPECT_EQ(Label::createWithTTF("x", "fonts/fake.TTF", 20), nullptr);
    EXPECT_TRUE(capture.contains("fonts/none.TTF"));
    Label* label = Label::createWithTTF("x", "fonts/myfonts.TTF", 20);
    ASSERT_NE(label, nullptr);
    // A refused font change must leave the label with the configuration it had.
    EXPECT_FALSE(label->setTTFConfig(TTFConfig("fonts/none.TTF", 30)));
    EXPECT_EQ(label->getTTFConfig().fontFilePath, "fonts/myfonts.TTF");
}

// A 30 x 30 picture: 10-point corners red, edges green, centre blue.
Image ninePatch() {
    Image image(30, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
            // Both flags make a corner, one an edge, none the centre: (5, 25) is red, (5, 15)
            // green, (15, 15) blue. The pattern looks the same flipped or turned by a quarter.
            image.setPixel(x, y, edgeX && edgeY ? kRed : (edgeX || edgeY) ? kGreen
                                                                          : kBlue);
        }
    return image;
}

TEST_F(LabelScreenshot, NineSliceCornersStayUnstretched) {
    res.writePng("panel.png", ninePatch());
    // The rectangle is the stretchable centre of the picture; what lies around it, 10 points on
    // each side, forms the caps.
    Scale9Sprite* panel = Scale9Sprite::create("panel.png", Rect(10, 10, 10, 10));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getOriginalSize(), Size(30, 30));
    panel->setContentSize(Size(120, 70));
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(40, 40);
    scene->addChild(panel);
    draw("nine_slice");
    EXPECT_EQ(panel->getSliceCount(), 9);
    // The panel covers x 40 to 160 and y 40 to 110, so the far corners start at 150 and 100.
    const Rect corners[4] = {Rect(40, 40, 10, 10), Rect(150, 40, 10, 10), Rect(40, 100, 10, 10), Rect(150, 100, 10, 10)};
    for (const Rect& corner : corners) EXPECT_TRUE(boxHasColor(backend.frame(), corner, kRed)) << corner.origin.x;
    // Stretched slices are filtered: within half a stretched texel of a seam they blend with
    // the neighbouring slice, as the window draws them; the boxes leave that margin out.
    EXPECT_TRUE(boxHasColor(backend.frame(), Rect(55, 53, 90, 44), kBlue));
    // Sideways 10 texels stretch to 100 points, so half a texel is 5; upward they stretch to 50,
    // so half is 2.5 and the margin 3. Across its unstretched side an edge is checked in full.
    EXPECT_TRUE(boxHasColor(backend.frame(), Rect(55, 40, 90, 10), kGreen));
    EXPECT_TRUE(boxHasColor(backend.frame(), Rect(40, 53, 10, 44), kGreen));
    EXPECT_TRUE(ringHasColor(backend.frame(), Rect(40, 40, 120, 70), kBackground));
}

TEST_F(LabelScreenshot, NineSliceSmallerThanItsCapsShrinksTheCaps) {
    res.writePng("panel.png", ninePatch());
    Scale9Sprite* panel = Scale9Sprite::create("panel.png", Rect(10, 10, 10, 10));
    panel->setContentSize(Size(10, 40));
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(20, 20);
    scene->addChild(panel);
    draw("nine_slice_small");
    // Left and right caps share the 10 points: 5 each, no centre column, nothing outside.
    EXPECT_TRUE(ringHasColor(backend.frame(), Rect(20, 20, 10, 40), kBackground));
    EXPECT_TRUE(boxHasColor(backend.frame(), Rect(20, 20, 10, 10), kRed));
    // The height still has room for both caps: 10 + 20 + 10. The middle stretches twofold, so half
    // a texel is 1 point.
    EXPECT_TRUE(boxHasColor(backend.frame(), Rect(20, 31, 10, 18), kGreen)); // filtered seams left out
}

TEST_F(LabelScreenshot, NineSliceFromAFrameChangesFrameKeepingItsSize) {
    Image atlas(64, 32, Color4B(0, 0, 0, 0));
    Image patch = ninePatch();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            atlas.setPixel(x, y, patch.pixelAt(x, y));
            // White fills a second frame of the same size, two clear columns away from the patch.
            atlas.setPixel(32 + x, y, kWhite);
        }
    res.writePng("plist/ui.png", atlas);
    res.writeText("plist/ui.plist", atlasPlist({{"patch.png", Rect(0, 0, 30, 30)}, {"white.png", Rect(32, 0, 30, 30)}},
                                               "ui.png", Size(64, 32)));
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("plist/ui.plist");
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrameName("patch.png", Rect(10, 10, 10, 10));
    ASSERT_NE(panel, nullptr);
    panel->setContentSize(Size(60, 60));
    panel->setPosition(100, 75);
    scene->addChild(panel);
    draw("nine_slice_frame");
    // The 60 x 60 panel is centred on (100, 75), so its lower left corner is at (70, 45) and this
    // pixel lies one in from it.
    EXPECT_EQ(at(71, 46), kRed);
    EXPECT_EQ(at(100, 75), kBlue);
    panel->setSpriteFrame("white.png");
    // The new frame is 30 x 30, but the size set earlier must outlast the change.
    EXPECT_EQ(panel->getContentSize(), Size(60, 60));
    draw("nine_slice_frame_changed");
    EXPECT_TRUE(boxHasColor(backend.frame(), Rect(70, 45, 60, 60), kWhite));
    testsupport::ExpectAssertionLines expectedAssertion;
    ScopedLogCapture capture;
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("none.png"), nullptr);
    EXPECT_TRUE(capture.contains("Invalid spriteFrameName: none.png"));
}

TEST_F(LabelScreenshot, NineSliceOfATurnedFrameSlicesThePictureUpright) {
    // The 30 x 30 patch stored turned clockwise: picture (x, y) at texel (29 - y, x).
    Image atlas(32, 32, Color4B(0, 0, 0, 0));
    Image patch = ninePatch();
    // Without this mark a panel drawn still turned would look right, as the patch is the same
    // after a quarter turn.
    patch.setPixel(0, 0, kWhite); // marks the picture's top-left corner
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) atlas.setPixel(29 - y, x, patch.pixelAt(x, y));
    res.writePng("plist/turned.png", atlas);
    res.writeText("plist/turned.plist", atlasPlist({{"patch.png", Rect(0, 0, 30, 30), true}}, "turned.png", Size(32, 32)));
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("plist/turned.plist");
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrameName("patch.png", Rect(10, 10, 10, 10));
    ASSERT_NE(panel, nullptr);
    panel->setContentSize(Size(90, 50));
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(50, 50);
    scene->addChild(panel);
    draw("nine_slice_turned");
    // Drawn as stored, the mark would sit at the top right instead, since (0, 0) is kept at texel
    // (29, 0).
    EXPECT_EQ(at(50, 99), kWhite); // top-left corner pixel
    EXPECT_TRUE(boxHasColor(backend.frame(), Rect(130, 50, 10, 10), kRed));
    // Filtered seams between the stretched slices left out.
    EXPECT_TRUE(boxHasColor(backend.frame(), Rect(64, 62, 62, 26), kBlue));
    // The centre stretches 7 times sideways and 3 times upward, so margins of 4 and 2 cover half a
    // texel.
    EXPECT_TRUE(boxHasColor(backend.frame(), Rect(64, 90, 62, 10), kGreen));
}

TEST_F(LabelScreenshot, RenderTextureCopiesANodeAndTheSceneAndSavesThem) {
    res.writePng("red.png", solidImage(10, 10, kRed));
    Sprite* sprite = Sprite::create("red.png");
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(5, 5);
    scene->addChild(sprite);

    RenderTexture* rt = RenderTexture::create(40, 30);
    ASSERT_NE(rt, nullptr);
    // The colour fills what the node leaves uncovered, so blue marks the empty part of the copy.
    rt->renderNode(sprite, Color4B(0, 0, 255, 255));
    Image copy = rt->newImage();
    ASSERT_EQ(copy.width(), 40);
    // Rows from the top: design y 5..15 are rows 15..25 of a 30-row picture.
    EXPECT_EQ(copy.pixelAt(5, 24), kRed);
    EXPECT_EQ(copy.pixelAt(14, 15), kRed);
    // Column 15 and row 14 are the first ones past the sprite, which pins its right and top edges
    // to the pixel.
    EXPECT_EQ(copy.pixelAt(15, 15), kBlue);
    EXPECT_EQ(copy.pixelAt(5, 14), kBlue);

    // Shown as a node, the copy lands where it is placed.
    rt->setPosition(100, 50);
    scene->addChild(rt);
    draw("render_texture");
    // The position is the copy's lower left corner: the sprite's 5 to 15 lands at 105 to 115
    // across and 55 to 65 up.
    EXPECT_EQ(at(106, 56), kRed);
    EXPECT_EQ(at(130, 70), kBlue);

    // The whole running scene, the render texture's own picture included.
    rt->renderNode(scene, Color4B(0, 0, 0, 0));
    // Row 23 is design y 6, inside the sprite. The scene now holds rt as a child, so it is drawn
    // into the picture it also shows.
    EXPECT_EQ(rt->newImage().pixelAt(6, 23), kRed);

    // Must stand before the saves: the bare file names end up in this directory, where they are
    // read back.
    testsupport::ScopedWritableDir writable;
    ASSERT_TRUE(rt->saveToFile("shot.png"));
    ASSERT_TRUE(rt->saveToFile("shot.jpg"));
    ASSERT_TRUE(rt->saveToFile("noext", RenderTexture::Format::JPEG));
    Image png, jpg, noext;
    ASSERT_TRUE(png.initWithImageFile(writable.path() + "shot.png"));
    ASSERT_TRUE(jpg.initWithImageFile(writable.path() + "shot.jpg"));
    ASSERT_TRUE(noext.initWithImageFile(writable.path() + "noext"));
    // PNG keeps each pixel exactly, so all of them are compared; JPEG is lossy, so only the size
    // is.
    EXPECT_EQ(png.pixels(), rt->newImage().pixels());
    EXPECT_EQ(jpg.width(), 40);
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

} // namespace
