// Player pictures: uploaded as the game's client sends them, decoded and kept only as a PNG
// head picture (at most 256 x 256, aspect kept), listed as the player's "img", downloaded.
// Whatever does not decode within the pixel cap (a GIF bomb, a cut PNG, no picture at all) is
// refused and changes nothing.

#include "ServerFixture.h"

#include "engine/resource/Image.h"
#include "support/GifBytes.h"

using namespace servertest;

namespace {

using PictureTest = ServerFixture;

std::string bytesOf(const std::vector<uint8_t>& encoded) { return std::string(encoded.begin(), encoded.end()); }

// A picture of the size, left half red and right half blue, so scaling shows.
engine::Image halves(int width, int height) {
    engine::Image picture(width, height, engine::Color4B(255, 0, 0, 255));
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x) picture.setPixel(x, y, engine::Color4B(0, 0, 255, 255));
    return picture;
}

// The downloaded picture behind an answer's "img", decoded.
engine::Image downloaded(GameClient& viewer, const std::string& address) {
    HttpAnswer download = viewer.get(address);
    EXPECT_EQ(download.status, 200);
    EXPECT_EQ(download.contentType, "image/png");
    EXPECT_EQ(download.body.substr(0, 4), "\x89PNG");
    engine::Image picture;
    EXPECT_TRUE(picture.initWithImageData(reinterpret_cast<const uint8_t*>(download.body.data()), download.body.size()));
    return picture;
}

// The CRC of a PNG chunk (its type and data), so a rewritten header still reads as whole.
std::uint32_t pngCrc(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

} // namespace

TEST_F(PictureTest, UploadsAreStoredAsHeadSizedPngsAndListed) {
    auto phone = client("phone-1");
    int uid = phone->newGuest("Pia");
    ASSERT_EQ(phone->uploadScore(uid, 1, 10).errcode(), 0);
    // A small PNG is kept at its size, pixel for pixel.
    const engine::Image small = halves(40, 30);
    HttpAnswer upload = phone->uploadPicture(uid, bytesOf(small.encodePng()));
    ASSERT_EQ(upload.errcode(), 0) << upload.body;
    std::string address = (*upload.statusMember())["img"].GetString();
    EXPECT_EQ(address.rfind(phone->baseUrl() + "picture/" + std::to_string(uid), 0), 0u) << address;
    HttpAnswer page = phone->rankPage(1, 1, 50);
    EXPECT_EQ(std::string((*page.statusMember())[0]["img"].GetString()), address);
    auto viewer = client("phone-2");
    engine::Image first = downloaded(*viewer, address);
    ASSERT_EQ(first.width(), 40);
    ASSERT_EQ(first.height(), 30);
    EXPECT_EQ(first.pixels(), small.pixels());

    // A large JPEG, and a GIF, come back as PNGs that fit 256 x 256 with their aspect; each
    // upload is a new address, so the game fetches the new picture.
    struct Case {
        const char* what;
        std::string bytes;
        int width, height;
    };
    const Case cases[] = {
        {"JPEG of 1000 x 500", bytesOf(halves(1000, 500).encodeJpeg(95)), 256, 128},
        {"GIF of 300 x 600", giftest::makeGif(300, 600, -1, false), 128, 256},
        {"PNG of 256 x 256", bytesOf(halves(256, 256).encodePng()), 256, 256},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(phone->uploadPicture(uid, c.bytes).errcode(), 0) << c.what;
        std::string newAddress = (*phone->guestLogin("Pia", uid).statusMember())["img"].GetString();
        EXPECT_NE(newAddress, address) << c.what;
        address = newAddress;
        engine::Image head = downloaded(*viewer, address);
        EXPECT_EQ(head.width(), c.width) << c.what;
        EXPECT_EQ(head.height(), c.height) << c.what;
        if (std::string(c.what).rfind("GIF", 0) == 0) continue; // the GIF's pattern is finer than a head pixel
        const engine::Color4B left = head.pixelAt(c.width / 4, c.height / 2);
        const engine::Color4B right = head.pixelAt(3 * c.width / 4, c.height / 2);
        EXPECT_GT(left.r, 200) << c.what;
        EXPECT_LT(left.b, 60) << c.what;
        EXPECT_GT(right.b, 200) << c.what;
        EXPECT_LT(right.r, 60) << c.what;
    }
}

TEST_F(PictureTest, WhatDoesNotDecodeWithinTheCapIsRefusedAndChangesNothing) {
    auto phone = client("phone-1");
    int uid = phone->newGuest("Pia");
    ASSERT_EQ(phone->uploadPicture(uid, bytesOf(halves(20, 20).encodePng())).errcode(), 0);
    const std::string address = (*phone->guestLogin("Pia", uid).statusMember())["img"].GetString();

    const std::string png = bytesOf(halves(64, 64).encodePng());
    // A PNG whose header claims 100,000 x 100,000 pixels: its size field rewritten.
    std::string hugeHeader = png;
    const char side[4] = {0x00, 0x01, static_cast<char>(0x86), static_cast<char>(0xA0)};
    hugeHeader.replace(16, 4, side, 4);
    hugeHeader.replace(20, 4, side, 4);
    const std::uint32_t crc = pngCrc(std::string_view(hugeHeader).substr(12, 17));
    for (int i = 0; i < 4; ++i) hugeHeader[static_cast<std::size_t>(29 + i)] = static_cast<char>(crc >> (24 - 8 * i));
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"GIF bomb of 8,192 x 8,192", giftest::makeFlatGif(8192, 8192)},
        {"PNG cut short", png.substr(0, png.size() / 2)},
        {"PNG header naming 100,000 x 100,000", hugeHeader},
        {"JPEG header alone", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11)},
        {"no picture", "<html>not a picture</html>"},
    };
    for (const Case& c : cases) {
        ASSERT_LE(c.bytes.size(), 1024u * 1024) << c.what << " must reach the decoder";
        EXPECT_EQ(phone->uploadPicture(uid, c.bytes).errcode(), 1) << c.what;
    }
    // The picture held before is still the one listed and served.
    EXPECT_EQ(std::string((*phone->guestLogin("Pia", uid).statusMember())["img"].GetString()), address);
    auto viewer = client("phone-2");
    EXPECT_EQ(downloaded(*viewer, address).width(), 20);
}

TEST_F(PictureTest, RefusesOtherSessionsOversizedUploadsAndMissingOnes) {
    auto owner = client("phone-1");
    auto other = client("phone-2");
    int uid = owner->newGuest("Pia");
    other->newGuest("Oz");
    const std::string png = bytesOf(halves(8, 8).encodePng());
    EXPECT_EQ(other->uploadPicture(uid, png).errcode(), 6);
    EXPECT_EQ(owner->uploadPicture(uid, std::string(1024 * 1024 + 1, '\xFF')).errcode(), 7);
    EXPECT_EQ(owner->post("fbuploadimg27.action", "uuid=1").errcode(), 1) << "not multipart";

    EXPECT_EQ(other->get(owner->baseUrl() + "picture/" + std::to_string(uid)).status, 404);
    EXPECT_EQ(other->get(owner->baseUrl() + "picture/abc").status, 404);
    EXPECT_EQ(other->get(owner->baseUrl() + "picture/999").status, 404);
}
