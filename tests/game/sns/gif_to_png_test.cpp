// Downloaded pictures that are GIF images are rewritten as PNG in place; anything else, and
// any damaged GIF, is left exactly as it was.
#include "support/GifBytes.h"

#include "engine/base/FileUtils.h"
#include "engine/resource/Image.h"
#include "support/TempDir.h"
#include "tavosns/GifToPng.h"

#include <gtest/gtest.h>

namespace {

std::string readFile(const std::string& path) {
    return engine::FileUtils::getInstance().getStringFromFile(path);
}

TEST(GifToPngTest, GifBecomesAPngOfTheSamePictureWithItsTransparency) {
    testsupport::TempDir dir;
    // With a height of 11, interlaced rows are stored in the order 0, 8, 4, 2, 6, 10, 1, 3, 5, 7,
    // 9 and must come out in the same places as plain ones.
    for (const bool interlaced : {false, true}) {
        const std::string path = dir.file(interlaced ? "i.jpg" : "p.jpg");
        dir.write(interlaced ? "i.jpg" : "p.jpg", giftest::makeGif(13, 11, 3, interlaced));
        ASSERT_TRUE(convertGifToPngInPlace(path));
        const std::string png = readFile(path);
        // The name still ends in .jpg, so only the signature shows that the content was rewritten.
        ASSERT_EQ("\x89PNG", png.substr(0, 4));
        engine::Image picture;
        ASSERT_TRUE(picture.initWithImageFile(path));
        EXPECT_EQ(13, picture.width());
        EXPECT_EQ(11, picture.height());
        EXPECT_EQ(engine::Color4B(255, 0, 0, 255), picture.pixelAt(0, 0));
        EXPECT_EQ(engine::Color4B(0, 255, 0, 255), picture.pixelAt(1, 0));
        // Row 1 is the seventh row stored when interlaced, so this pixel checks the reordering,
        // which row 0 can't.
        EXPECT_EQ(engine::Color4B(0, 0, 255, 255), picture.pixelAt(1, 1));
        EXPECT_EQ(0, picture.pixelAt(3, 0).a); // index 3 is transparent
        EXPECT_EQ(engine::Color4B(0, 255, 0, 255), picture.pixelAt(4, 9));
    }
}

TEST(GifToPngTest, OtherFilesAndDamagedGifsAreLeftAlone) {
    testsupport::TempDir dir;
    const std::string gif = giftest::makeGif(20, 20, -1, false);
    std::string badPalette = gif;
    // Byte 10 follows the 6-byte signature and the 2-byte width and height.
    badPalette[10] = 0; // no global colour table flag: the image has no colours
    const std::vector<std::string> cases = {
        "",
        "\xFF\xD8\xFF\xE0 a jpeg",
        "GIF8",
        "GIF89a",
        gif.substr(0, 20),
        gif.substr(0, gif.size() / 2),
        "GIF89a\xFF\xFF\xFF\xFF\x80\x00\x00" + std::string(64, '\x01'), // 65535 x 65535 screen
        badPalette,
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string name = "case" + std::to_string(i) + ".jpg";
        dir.write(name, cases[i]);
        EXPECT_FALSE(convertGifToPngInPlace(dir.file(name))) << i;
        // A false return alone would not show that the file kept its bytes.
        EXPECT_EQ(cases[i], readFile(dir.file(name))) << i;
    }
    // A path with no file must fail too, and the attempt must not create one.
    EXPECT_FALSE(convertGifToPngInPlace(dir.file("missing.jpg")));
    EXPECT_FALSE(engine::FileUtils::getInstance().isFileExist(dir.file("missing.jpg")));
}

} // namespace
