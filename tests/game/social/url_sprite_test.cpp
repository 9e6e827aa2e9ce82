// Remote pictures: a file already on the device, a download shared by two sprites, a GIF made
// into a PNG before it is shown, a failed download, and a sprite that goes away mid-load.
#include "SocialFixture.h"

#include "scene/UrlSprite.h"
#include "tavosns/SNSManager.h"
#include "tavosns/SNSSettings.h"

#include "engine/base/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/resource/Image.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace socialtest {
namespace {

class UrlSpriteTest : public SocialTest {
protected:
    // A PNG of the size, as bytes.
    std::string pngBytes(int width, int height) {
        engine::Image image(width, height, engine::Color4B(200, 80, 40, 255));
        const std::string path = writableDir().file("made.png");
        EXPECT_TRUE(image.saveToFile(path));
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static std::string fileHead(const std::string& path, size_t count) {
        std::ifstream in(path, std::ios::binary);
        std::string head(count, '\0');
        in.read(head.data(), static_cast<std::streamsize>(count));
        return head.substr(0, static_cast<size_t>(in.gcount()));
    }
    static bool showsTextureOf(UrlSprite* sprite, int width, int height) {
        engine::Texture2D* texture = sprite->getPicture()->getTexture();
        return texture != nullptr && texture->getPixelsWide() == width && texture->getPixelsHigh() == height;
    }
};

// A 200 x 100 picture fitted into 73 x 73 is drawn at scale 0.365: the whole picture fits.
TEST_F(UrlSpriteTest, APictureOnTheDeviceIsFittedIntoTheSize) {
    const std::string path = CSNSManager::GetPhotoPathById("42");
    {
        std::ofstream out(path, std::ios::binary);
        out << pngBytes(200, 100);
    }
    UrlSprite* sprite = UrlSprite::Create(42, "http://127.0.0.1:9/unused", engine::Size(73, 73), false);
    ASSERT_NE(sprite, nullptr);
    stage()->addChild(sprite);
    ASSERT_TRUE(runUntil([&] { return showsTextureOf(sprite, 200, 100); }));
    EXPECT_NEAR(sprite->getPicture()->getScale(), 0.365f, 1e-4f);
    EXPECT_EQ(sprite->getRefreshLayer(), nullptr) << "nothing to download, no refresh panel";
}

TEST_F(UrlSpriteTest, TwoSpritesOfOneUserShareOneDownloadAndBothShowThePicture) {
    startServer();
    const std::vector<int> uids = seedPlayers({{"Pictured", 10}});
    ASSERT_EQ(uids.size(), 1u);
    const std::string address = uploadPicture(0, pngBytes(64, 32));
    ASSERT_FALSE(address.empty());

    UrlSprite* first = UrlSprite::Create(uids[0], address, engine::Size(73, 73), false);
    UrlSprite* second = UrlSprite::Create(uids[0], address, engine::Size(73, 73), false);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    stage()->addChild(first);
    stage()->addChild(second);
    // Until the picture is there both show the default head; a shown refresh panel goes away.
    first->DisplayLoading();
    EXPECT_TRUE(first->getRefreshLayer()->isVisible());
    EXPECT_FALSE(showsTextureOf(first, 64, 32));
    ASSERT_TRUE(runUntil([&] { return showsTextureOf(first, 64, 32) && showsTextureOf(second, 64, 32); }));
    EXPECT_FALSE(first->getRefreshLayer()->isVisible());
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(first->getLocalPath()));
}

TEST_F(UrlSpriteTest, ADownloadedGifIsRewrittenAsAPngAndShown) {
    startServer();
    const std::vector<int> uids = seedPlayers({{"Gif Fan", 10}});
    ASSERT_EQ(uids.size(), 1u);
    // A 1 x 1 GIF.
    static const unsigned char kGif[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0xff, 0xff, 0, 0, 0, '!', 0xf9, 4, 1, 0, 0, 0, 0,
        ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
    const std::string address = uploadPicture(0, std::string(reinterpret_cast<const char*>(kGif), sizeof kGif));
    ASSERT_FALSE(address.empty());
    UrlSprite* sprite = UrlSprite::Create(uids[0], address, engine::Size(73, 73), false);
    ASSERT_NE(sprite, nullptr);
    stage()->addChild(sprite);
    ASSERT_TRUE(runUntil([&] { return showsTextureOf(sprite, 1, 1); }));
    EXPECT_EQ(fileHead(sprite->getLocalPath(), 4), "\x89PNG");
}

TEST_F(UrlSpriteTest, AFailedDownloadKeepsTheDefaultHeadAndHidesThePanel) {
    pointAtDeadServer();
    UrlSprite* sprite = UrlSprite::Create(7, CSNSSettings::getInstance().getMainUrl() + "picture/7",
                                          engine::Size(73, 73), false);
    ASSERT_NE(sprite, nullptr);
    stage()->addChild(sprite);
    sprite->DisplayLoading();
    ASSERT_TRUE(runUntil([&] { return !sprite->getRefreshLayer()->isVisible(); }));
    EXPECT_FALSE(engine::FileUtils::getInstance().isFileExist(sprite->getLocalPath()));
    EXPECT_NE(sprite->getPicture()->getTexture(), nullptr) << "the default head";
}

// A sprite destroyed during its background load never hears of it (run under the address
// sanitizer, a late call would be a use after free).
TEST_F(UrlSpriteTest, ASpriteGoneDuringItsLoadIsNeverCalledBack) {
    const std::string path = CSNSManager::GetPhotoPathById("43");
    {
        std::ofstream out(path, std::ios::binary);
        out << pngBytes(300, 300);
    }
    UrlSprite* keeper = UrlSprite::Create(43, "", engine::Size(73, 73), false);
    UrlSprite* gone = UrlSprite::Create(43, "", engine::Size(73, 73), false);
    ASSERT_TRUE(keeper != nullptr && gone != nullptr);
    stage()->addChild(keeper);
    stage()->addChild(gone);
    gone->removeFromParent();
    ASSERT_TRUE(runUntil([&] { return showsTextureOf(keeper, 300, 300); }))
        << "the other sprite's load of the same file goes on";
}

} // namespace
} // namespace socialtest
