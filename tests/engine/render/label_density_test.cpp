// Labels on a window with more pixels than design points: the text is rendered at the window's
// pixel density, the box stays in points.

#include "LabelFontTest.h"

#include "engine/render/TrueTypeFont.h"
#include "engine/scene/Label.h"

#include <cmath>
#include <fstream>

using namespace engine;
using namespace rendertest;

namespace {

class LabelDensity : public LabelFontTest {
protected:
    // Reopens the picture at `density` pixels per design point.
    void openAt(float density) {
        backend.close();
        BackendConfig config;
        config.designSize = Size(kWidth, kHeight);
        config.width = static_cast<int>(kWidth * density);
        config.height = static_cast<int>(kHeight * density);
        config.clearColor = kBackground;
        ASSERT_TRUE(backend.open(config));
    }

    // Pixels of the last frame that are neither the background nor the white of the text: the
    // soft edge around the letters, about twice as wide when a picture is stretched.
    int softPixels() const {
        int count = 0;
        const Image& frame = backend.frame();
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const uint8_t* p = frame.data() + (static_cast<size_t>(y) * frame.width() + x) * 4;
                const Color4B c(p[0], p[1], p[2], p[3]);
                if (!nearColor(c, kBackground, 12) && !nearColor(c, kWhite, 12)) ++count;
            }
        return count;
    }
};

struct DensityCase {
    const char* what;
    const char* text;
    float fontSize;
    Size dimensions;
    int outline;
};

TEST_F(LabelDensity, TwiceTheDensityGivesTwiceThePixelsInTheSameBox) {
    const DensityCase cases[] = {
        {"a box fitting one line", "Score 5100", 24, Size::ZERO, 0},
        {"a box fitting its outline", "BEST", 35, Size::ZERO, 2},
        {"a wrapped box of given width", "PLEASE CHECK YOUR NETWORK AND TRY AGAIN", 30, Size(150, 0), 0},
        {"a fixed box", "HI", 40, Size(121, 61), 3},
        {"explicit new lines", "one\ntwo\nthree", 20, Size::ZERO, 0},
    };
    // The case's label, made on a picture opened at the density.
    auto labelAt = [this](float density, const DensityCase& c) {
        openAt(density);
        Label* label = Label::createWithTTF(c.text, "fonts/myfonts.TTF", c.fontSize, c.dimensions);
        if (label != nullptr && c.outline > 0) label->enableOutline(Color4B(255, 0, 0, 255), c.outline);
        return label;
    };
    for (const DensityCase& c : cases) {
        SCOPED_TRACE(c.what);
        Label* one = labelAt(1, c);
        ASSERT_NE(one, nullptr);
        ASSERT_NE(one->getTexture(), nullptr);
        EXPECT_EQ(one->getRenderedDensity(), 1.0f);

        Label* two = labelAt(2, c);
        ASSERT_NE(two, nullptr);
        ASSERT_NE(two->getTexture(), nullptr);
        EXPECT_EQ(two->getRenderedDensity(), 2.0f);

        // The layout is the same in points: box and lines ...
        EXPECT_EQ(two->getContentSize(), one->getContentSize());
        EXPECT_EQ(two->getStringNumLines(), one->getStringNumLines());
        // ... and the picture has two pixels a point on each side.
        const Size box = two->getContentSize();
        EXPECT_EQ(two->getTexture()->getPixelsWide(), static_cast<int>(std::ceil(box.width * 2)));
        EXPECT_EQ(two->getTexture()->getPixelsHigh(), static_cast<int>(std::ceil(box.height * 2)));
        EXPECT_EQ(one->getTexture()->getPixelsWide(), static_cast<int>(std::ceil(box.width)));
    }
}

TEST_F(LabelDensity, ALabelDrawnAfterTheDensityChangedIsSharpAgain) {
    openAt(2);
    // The window's coordinates say one pixel a point (as before the window was scaled): the
    // label renders at density 1 and the frame stretches its picture.
    director()->setFrameSize(kWidth, kHeight);
    Label* label = Label::createWithTTF("Sharp 0123", "fonts/myfonts.TTF", 28);
    ASSERT_NE(label, nullptr);
    label->setTextColor(kWhite);
    label->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    scene->addChild(label);
    draw("label_density_stretched");
    EXPECT_EQ(label->getRenderedDensity(), 1.0f);
    const int stretchedSoft = softPixels();
    const Size box = label->getContentSize();

    // The drawable area is known to have two pixels a point: the next frame renders the text
    // anew at that density, with about half the soft edge.
    director()->setDrawableSize(kWidth * 2.0f, kHeight * 2.0f);
    draw("label_density_sharp");
    EXPECT_EQ(label->getRenderedDensity(), 2.0f);
    EXPECT_EQ(label->getTexture()->getPixelsWide(), static_cast<int>(std::ceil(box.width * 2)));
    EXPECT_EQ(label->getContentSize(), box);
    const int sharpSoft = softPixels();
    EXPECT_GT(stretchedSoft, 0);
    EXPECT_LT(sharpSoft * 4, stretchedSoft * 3) << "sharp " << sharpSoft << ", stretched " << stretchedSoft;

    // Back to one pixel a point (the window moved to a plain screen).
    director()->setDrawableSize(kWidth, kHeight);
    draw("label_density_back");
    EXPECT_EQ(label->getRenderedDensity(), 1.0f);
    EXPECT_EQ(label->getTexture()->getPixelsWide(), static_cast<int>(std::ceil(box.width)));
}

TEST_F(LabelDensity, DensityIsTheLargerStretchKeptBetweenOneAndFour) {
    struct Case {
        Size drawable;
        float density;
    };
    const Case cases[] = {
        {Size(kWidth, kHeight), 1.0f},
        {Size(kWidth * 2, kHeight * 2), 2.0f},
        {Size(kWidth * 3, kHeight), 3.0f},
        {Size(kWidth, kHeight * 1.5f), 1.5f},
        {Size(kWidth / 2, kHeight / 2), 1.0f},
        {Size(kWidth * 10, kHeight * 10), 4.0f},
    };
    for (const Case& c : cases) {
        director()->setFrameSize(c.drawable.width, c.drawable.height);
        EXPECT_FLOAT_EQ(director()->getPixelDensity(), c.density) << c.drawable.width << " x " << c.drawable.height;
    }
    // A window's coordinates alone set its drawable size; a finer drawable area says more.
    director()->setFrameSize(kWidth, kHeight);
    director()->setDrawableSize(kWidth * 2, kHeight * 2);
    EXPECT_FLOAT_EQ(director()->getPixelDensity(), 2.0f);
    // A minimised window (no pixels) keeps the density it had.
    director()->setDrawableSize(0, 0);
    EXPECT_FLOAT_EQ(director()->getPixelDensity(), 2.0f);
}

} // namespace
