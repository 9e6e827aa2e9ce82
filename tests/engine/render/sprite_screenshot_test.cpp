// Sprites drawn offscreen and checked pixel by pixel at chosen points.

#include "ScreenshotTest.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "support/AssertionLines.h"

using namespace engine;
using namespace rendertest;

namespace {

class SpriteScreenshot : public ScreenshotTest {};

TEST_F(SpriteScreenshot, AnchoredAtOriginWithNonUniformScaleCoversExactlyItsBox) {
    res.writePng("red.png", solidImage(10, 10, kRed));
    Sprite* sprite = Sprite::create("red.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(20, 30);
    sprite->setScale(3.0f, 2.0f);
    scene->addChild(sprite);
    draw("sprite_box");
    const Rect box(20, 30, 30, 20);
    EXPECT_TRUE(boxHasColor(backend.frame(), box, kRed));
    EXPECT_TRUE(ringHasColor(backend.frame(), box, kBackground));
}

TEST_F(SpriteScreenshot, HigherZDrawsOnTopAndEqualZKeepsArrivalOrder) {
    res.writePng("red.png", solidImage(20, 20, kRed));
    res.writePng("green.png", solidImage(20, 20, kGreen));
    res.writePng("blue.png", solidImage(20, 20, kBlue));
    Sprite* red = Sprite::create("red.png");
    Sprite* green = Sprite::create("green.png");
    Sprite* blue = Sprite::create("blue.png");
    red->setPosition(50, 50);
    green->setPosition(60, 55); // added later with a lower z: below red
    blue->setPosition(70, 60);  // same z as red, added later: above red
    scene->addChild(red, 5);
    scene->addChild(green, 1);
    scene->addChild(blue, 5);
    draw("z_order");
    EXPECT_EQ(at(55, 50), kRed);   // red over green
    EXPECT_EQ(at(68, 55), kBlue);  // blue over red and green
    EXPECT_EQ(at(65, 47), kGreen); // green alone: right of red, below blue
    EXPECT_EQ(at(75, 68), kBlue);
}

TEST_F(SpriteScreenshot, OpacityAndColourCascadeOnlyWhereEnabled) {
    res.writePng("white.png", solidImage(20, 20, kWhite));
    Node* cascading = Node::create();
    cascading->setCascadeOpacityEnabled(true);
    cascading->setCascadeColorEnabled(true);
    cascading->setOpacity(128);
    cascading->setColor(Color3B(255, 0, 0));
    Node* plain = Node::create();
    plain->setOpacity(128);
    scene->addChild(cascading);
    scene->addChild(plain);
    Sprite* inside = Sprite::create("white.png");
    inside->setPosition(40, 40);
    inside->setOpacity(128); // 128 of the parent's 128: a quarter
    cascading->addChild(inside);
    Sprite* second = Sprite::create("white.png");
    second->setPosition(100, 40);
    cascading->addChild(second);
    Sprite* untouched = Sprite::create("white.png");
    untouched->setPosition(160, 40);
    plain->addChild(untouched);
    draw("opacity_cascade");
    // White tinted red at alpha 64/255 and 128/255 over the background.
    auto over = [](uint8_t source, uint8_t target, int alpha) {
        return static_cast<uint8_t>((source * alpha + target * (255 - alpha) + 127) / 255);
    };
    EXPECT_TRUE(nearColor(at(40, 40), Color4B(over(255, 20, 64), over(0, 20, 64), over(0, 40, 64), 255), 2));
    EXPECT_TRUE(nearColor(at(100, 40), Color4B(over(255, 20, 128), over(0, 20, 128), over(0, 40, 128), 255), 2));
    EXPECT_EQ(at(160, 40), kWhite);
}

TEST_F(SpriteScreenshot, RotatedChildOfScaledParentLandsWhereTheTransformSays) {
    res.writePng("bar.png", solidImage(10, 4, kGreen));
    Node* parent = Node::create();
    parent->setPosition(100, 75);
    parent->setScale(2.0f);
    scene->addChild(parent);
    Sprite* bar = Sprite::create("bar.png");
    bar->setPosition(10, 0);
    bar->setRotation(90); // clockwise: the 10 x 4 bar stands upright
    parent->addChild(bar);
    draw("rotated_child");
    // Centre at the parent's (10, 0): world (120, 75); upright and doubled: 8 wide, 20 high.
    const Rect box(116, 65, 8, 20);
    EXPECT_TRUE(boxHasColor(backend.frame(), box, kGreen));
    EXPECT_TRUE(ringHasColor(backend.frame(), box, kBackground));
    Vec2 centre = bar->getNodeToWorldTransform().apply(Vec2(5, 2));
    EXPECT_NEAR(centre.x, 120.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 75.0f, 1e-3f);
}

// A 4 x 2 picture with a distinct colour per pixel, to see turns and flips.
Image markedPicture() {
    Image image(4, 2);
    const Color4B colours[8] = {kRed, kGreen, kBlue, kWhite, Color4B(255, 255, 0, 255), Color4B(0, 255, 255, 255),
                                Color4B(255, 0, 255, 255), Color4B(128, 128, 128, 255)};
    for (int i = 0; i < 8; ++i) image.setPixel(i % 4, i / 4, colours[i]);
    return image;
}

TEST_F(SpriteScreenshot, TurnedAndTrimmedAtlasFramesDrawAsTheirPicture) {
    // The atlas holds the 4 x 2 picture twice: plainly at (0, 0) and turned clockwise at (0, 2)
    // (2 x 4 texels); and a trimmed frame of one pixel in a 5 x 5 untrimmed picture.
    Image picture = markedPicture();
    Image atlas(8, 8, Color4B(0, 0, 0, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            atlas.setPixel(x, y, picture.pixelAt(x, y));
            // Clockwise turn: picture (x, y) goes to column (1 - y), row x.
            atlas.setPixel(1 - y, 2 + x, picture.pixelAt(x, y));
        }
    atlas.setPixel(6, 0, kRed);
    res.writePng("plist/marks.png", atlas);
    res.writeText("plist/marks.plist", atlasPlist({{"plain.png", Rect(0, 0, 4, 2)},
                                                   {"turned.png", Rect(0, 2, 4, 2), true},
                                                   {"dot.png", Rect(6, 0, 1, 1), false, Vec2(1, 2), Size(5, 5)}},
                                                  "marks.png", Size(8, 8)));
    ASSERT_EQ(SpriteFrameCache::getInstance().addSpriteFramesWithFile("plist/marks.plist"), 3u);
    Sprite* plain = Sprite::createWithSpriteFrameName("plain.png");
    Sprite* turned = Sprite::createWithSpriteFrameName("turned.png");
    Sprite* flipped = Sprite::createWithSpriteFrameName("plain.png");
    Sprite* dot = Sprite::createWithSpriteFrameName("dot.png");
    ASSERT_TRUE(plain && turned && flipped && dot);
    EXPECT_EQ(turned->getContentSize(), Size(4, 2));
    EXPECT_EQ(dot->getContentSize(), Size(5, 5));
    for (Sprite* s : {plain, turned, flipped, dot}) {
        s->setAnchorPoint(Vec2(0, 0));
        s->setScale(5.0f);
        scene->addChild(s);
    }
    plain->setPosition(10, 10);
    turned->setPosition(40, 10);
    flipped->setPosition(70, 10);
    flipped->setFlippedX(true);
    dot->setPosition(100, 10);
    draw("atlas_frames");
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            // Picture row y is drawn from the top: design y = 10 + (1 - y) * 5, sampled mid-texel.
            int py = 10 + (1 - y) * 5 + 2;
            EXPECT_EQ(at(10 + x * 5 + 2, py), picture.pixelAt(x, y)) << x << "," << y;
            EXPECT_EQ(at(40 + x * 5 + 2, py), picture.pixelAt(x, y)) << "turned " << x << "," << y;
            EXPECT_EQ(at(70 + x * 5 + 2, py), picture.pixelAt(3 - x, y)) << "flipped " << x << "," << y;
        }
    // The dot sits at the untrimmed centre (2, 2) moved by the offset (1, 2): texel (3, 4),
    // drawn 5 times larger from (100, 10): red at its centre, fading out within one enlarged
    // texel around it (filtered), the background beyond.
    EXPECT_EQ(at(117, 32), kRed);
    EXPECT_TRUE(ringHasColor(backend.frame(), Rect(112, 27, 11, 11), kBackground));
}

TEST_F(SpriteScreenshot, GreyDrawingAndBack) {
    res.writePng("red.png", solidImage(10, 10, kRed));
    Sprite* sprite = Sprite::create("red.png");
    sprite->setPosition(50, 50);
    sprite->setOpacity(100); // the grey look ignores tint and opacity
    scene->addChild(sprite);
    sprite->setGray(true);
    draw("grey");
    EXPECT_EQ(at(50, 50), Color4B(76, 76, 76, 255));
    sprite->setGray(false);
    sprite->setOpacity(255);
    draw("grey_back");
    EXPECT_EQ(at(50, 50), kRed);
}

TEST_F(SpriteScreenshot, LayerColorFillsItsRectangleWithColourAndOpacity) {
    LayerColor* layer = LayerColor::create(Color4B(255, 255, 255, 255), 40, 30);
    layer->setPosition(10, 20);
    scene->addChild(layer);
    LayerColor* half = LayerColor::create(Color4B(0, 0, 255, 128), 40, 30);
    half->setPosition(100, 20);
    scene->addChild(half);
    draw("layer_color");
    EXPECT_TRUE(boxHasColor(backend.frame(), Rect(10, 20, 40, 30), kWhite));
    EXPECT_TRUE(ringHasColor(backend.frame(), Rect(10, 20, 40, 30), kBackground));
    EXPECT_TRUE(nearColor(at(120, 35), Color4B(10, 10, 148, 255), 1));
}

TEST_F(SpriteScreenshot, MissingPicturesAndFramesYieldNoSprite) {
    testsupport::ExpectAssertionLines expectedAssertion;
    ScopedLogCapture capture;
    EXPECT_EQ(Sprite::create("nothing.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("color_9.png"), nullptr);
    EXPECT_TRUE(capture.contains("Invalid spriteFrameName: color_9.png"));
    // An empty sprite draws nothing and takes a texture later.
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    empty->setPosition(50, 50);
    scene->addChild(empty);
    draw("empty_sprite");
    EXPECT_EQ(at(50, 50), kBackground);
    res.writePng("green.png", solidImage(6, 4, kGreen));
    empty->setTexture("green.png");
    EXPECT_EQ(empty->getContentSize(), Size(6, 4));
    draw("empty_sprite_filled");
    EXPECT_EQ(at(50, 50), kGreen);
}

TEST_F(SpriteScreenshot, SpritesOfABatchNodeShareOneDrawBatch) {
    res.writePng("dot.png", solidImage(4, 4, kWhite));
    SpriteBatchNode* batch = SpriteBatchNode::create("dot.png", 29);
    ASSERT_NE(batch, nullptr);
    scene->addChild(batch);
    for (int j = 0; j < 28; ++j) {
        Sprite* dot = Sprite::createWithTexture(batch->getTexture());
        dot->setPosition(10, 5 + j * 5);
        batch->addChild(dot);
    }
    draw("batch_node");
    EXPECT_EQ(backend.renderer().batches().size(), 1u);
    EXPECT_EQ(backend.renderer().triangleCount(), 56u);
    EXPECT_EQ(at(10, 5), kWhite);
    EXPECT_EQ(at(10, 140), kWhite);
    EXPECT_EQ(SpriteBatchNode::create("none.png"), nullptr);
}

TEST_F(SpriteScreenshot, FadeTransitionDarkensThenShowsTheNewScene) {
    scene->addChild(LayerColor::create(kWhite, kWidth, kHeight));
    Scene* next = Scene::create();
    next->addChild(LayerColor::create(kGreen, kWidth, kHeight));
    director()->replaceScene(TransitionFade::create(1.0f, next));
    runFrames(backend, 16); // a quarter of a second in: half way to black
    Color4B dimmed = at(100, 75);
    EXPECT_GT(dimmed.r, 40);
    EXPECT_LT(dimmed.r, 215);
    EXPECT_EQ(dimmed.r, dimmed.g);
    runFrames(backend, 60);
    EXPECT_EQ(at(100, 75), kGreen);
    backend.saveFrame(std::string(RENDER_SCREENSHOT_DIR) + "/fade_done.png");
}

} // namespace
