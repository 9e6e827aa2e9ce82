/*
 * Exercises engine::Image by encoding small generated pictures, decoding them again and comparing
 * pixels, both in memory and through files in a temporary directory. PNG has to give back
 * identical pixels, while JPEG may drift a little and loses its alpha. Damaged data has to leave
 * the image empty, and a log capture opened before the failing calls checks the messages.
 */
#include "engine/base/Log.h"
#include "engine/base/FileUtils.h"
#include "engine/resource/Image.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using engine::Color4B;
using engine::Image;

namespace {

// The factors keep each channel within a byte on this 5 x 3 image and make neighbouring pixels
// differ. At x = 4, y = 0 that gives red 200, green 0, blue 0 and alpha 255 - 240 = 15, the pixel
// the PNG test checks by value.
Image makeCheckerWithAlpha() {
    Image image(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, Color4B(static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 100), static_cast<uint8_t>((x + y) % 2 * 255), static_cast<uint8_t>(255 - x * 60)));
    return image;
}

TEST(Image, PngRoundTripKeepsEveryPixelAndAlpha) {
    Image source = makeCheckerWithAlpha();
    std::vector<uint8_t> png = source.encodePng();
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(Image::detectFormat(png.data(), png.size()), Image::Format::Png);

    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(png.data(), png.size()));
    ASSERT_EQ(decoded.width(), 5);
    ASSERT_EQ(decoded.height(), 3);
    EXPECT_EQ(decoded.pixels(), source.pixels());
    EXPECT_EQ(decoded.pixelAt(4, 0), Color4B(200, 0, 0, 15));
}

TEST(Image, JpegRoundTripIsCloseAndOpaque) {
    // One flat colour keeps JPEG losses small, so a tolerance of 4 is enough. The alpha of 128 has
    // no place in a JPEG and must come back as 255.
    Image source(16, 16, Color4B(200, 40, 90, 128));
    std::vector<uint8_t> jpeg = source.encodeJpeg(95);
    ASSERT_FALSE(jpeg.empty());
    EXPECT_EQ(Image::detectFormat(jpeg.data(), jpeg.size()), Image::Format::Jpeg);
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(jpeg.data(), jpeg.size()));
    Color4B p = decoded.pixelAt(8, 8);
    EXPECT_NEAR(p.r, 200, 4);
    EXPECT_NEAR(p.g, 40, 4);
    EXPECT_NEAR(p.b, 90, 4);
    EXPECT_EQ(p.a, 255);
}

TEST(Image, BrokenOrTruncatedDataFailsCleanly) {
    std::vector<uint8_t> png = makeCheckerWithAlpha().encodePng();
    std::vector<uint8_t> jpeg = Image(8, 8, Color4B(1, 2, 3, 255)).encodeJpeg();
    // In turn: no data, a format that is not accepted, a PNG cut inside its header chunk, a PNG
    // cut before its end, and a cut JPEG. The closing IEND chunk takes 12 bytes, so dropping 30
    // also removes part of what comes before it.
    std::vector<std::vector<uint8_t>> inputs = {
        {},
        {'G', 'I', 'F', '8', '9', 'a'},
        std::vector<uint8_t>(png.begin(), png.begin() + 20),
        std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size()) - 30),
        std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 30),
    };
    engine::ScopedLogCapture capture;
    for (size_t i = 0; i < inputs.size(); ++i) {
        Image image;
        EXPECT_FALSE(image.initWithImageData(inputs[i].data(), inputs[i].size())) << i;
        EXPECT_TRUE(image.empty()) << i;
    }
    EXPECT_TRUE(capture.contains("image:"));
}

TEST(Image, HugeDeclaredSizeIsRefused) {
    // A valid PNG header claiming 100000 x 100000 pixels: refused before allocating.
    std::vector<uint8_t> png = Image(1, 1, Color4B(0, 0, 0, 255)).encodePng();
    // The IHDR width and height sit at bytes 16..23; the CRC no longer matches, and either
    // check refuses the file.
    png[16] = 0x00;
    // PNG stores numbers with the high byte first: 0x000186A0 is 100000.
    png[17] = 0x01;
    png[18] = 0x86;
    png[19] = 0xA0;
    png[20] = 0x00;
    png[21] = 0x01;
    png[22] = 0x86;
    png[23] = 0xA0;
    engine::ScopedLogCapture capture;
    Image image;
    EXPECT_FALSE(image.initWithImageData(png.data(), png.size()));
    EXPECT_TRUE(image.empty());
}

TEST(Image, GreyCopyUsesLuminanceAndKeepsAlpha) {
    Image source(3, 1);
    source.setPixel(0, 0, Color4B(255, 0, 0, 255));
    source.setPixel(1, 0, Color4B(0, 255, 0, 100));
    source.setPixel(2, 0, Color4B(0, 0, 255, 0));
    Image grey = source.greyCopy();
    // Weights of 0.299, 0.587 and 0.114 fit these values: 255 times each is 76.2, 149.7 and 29.1,
    // rounded to 76, 150 and 29. The 150 shows rounding rather than truncation.
    EXPECT_EQ(grey.pixelAt(0, 0), Color4B(76, 76, 76, 255));
    EXPECT_EQ(grey.pixelAt(1, 0), Color4B(150, 150, 150, 100));
    EXPECT_EQ(grey.pixelAt(2, 0), Color4B(29, 29, 29, 0));
    EXPECT_EQ(source.pixelAt(0, 0), Color4B(255, 0, 0, 255));
}

TEST(Image, SavesByExtensionAndReadsBackThroughFiles) {
    testsupport::TempDir dir("imagesave-");
    Image source = makeCheckerWithAlpha();
    ASSERT_TRUE(source.saveToFile(dir.file("shot.png")));
    // The upper-case extension has to be accepted as well.
    ASSERT_TRUE(source.saveToFile(dir.file("shot.JPG")));
    Image png, jpeg;
    ASSERT_TRUE(png.initWithImageFile(dir.file("shot.png")));
    ASSERT_TRUE(jpeg.initWithImageFile(dir.file("shot.JPG")));
    EXPECT_EQ(png.pixels(), source.pixels());
    EXPECT_EQ(jpeg.width(), 5);
    EXPECT_EQ(jpeg.pixelAt(0, 0).a, 255);

    engine::ScopedLogCapture capture;
    Image missing;
    EXPECT_FALSE(missing.initWithImageFile(dir.file("nope.png")));
    EXPECT_TRUE(capture.contains("nope.png"));
    EXPECT_FALSE(Image().saveToFile(dir.file("empty.png")));
}

} // namespace
