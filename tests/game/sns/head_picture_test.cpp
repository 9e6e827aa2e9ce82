// Head pictures downloaded from a hostile or mistaken server: only a whole PNG, JPEG or GIF of
// head size becomes the user's picture file, kept as a PNG no larger than a head needs; a web
// page, a cut or oversized file and a decompression bomb leave no file (the default head shows
// and the next run tries again) and tell the waiting sprites of a failure.
#include "support/GifBytes.h"
#include "RecordingServer.h"
#include "SNSFixture.h"

#include "engine/base/FileUtils.h"
#include "engine/resource/Image.h"
#include "net/NetworkManager.h"
#include "tavosns/HeadPicture.h"

#include <filesystem>

namespace {

std::string bytesOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string pngOf(int width, int height) {
    engine::Image picture(width, height, engine::Color4B(200, 40, 40, 255));
    return bytesOf(picture.encodePng());
}

std::string jpegOf(int width, int height) {
    engine::Image picture(width, height, engine::Color4B(40, 200, 40, 255));
    return bytesOf(picture.encodeJpeg());
}

void put16le(std::string& bytes, size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// A small GIF whose header claims a screen of side x side pixels: the 46 KB bombs that
// decode to hundreds of megabytes look like this to the reader.
std::string gifScreenBomb(int side) {
    std::string gif = giftest::makeGif(16, 16, -1, false);
    put16le(gif, 6, side);
    put16le(gif, 8, side);
    return gif;
}

// A GIF with a small screen whose first frame claims side x side pixels.
std::string gifFrameBomb(int side) {
    std::string gif = giftest::makeGif(16, 16, -1, false);
    const size_t separator = gif.find('\x2C', 13);
    put16le(gif, separator + 5, side);
    put16le(gif, separator + 7, side);
    return gif;
}

struct DownloadCase {
    const char* name;
    std::string bytes;
    bool kept;
    int keptWidth;
    int keptHeight;
};

class HeadPictureTest : public SNSFixture {
protected:
    void SetUp() override {
        SNSFixture::SetUp();
        server.start();
        CNetworkManager::getNewworkManager()->getDownloadSubject()->AddDownloadObserver(&downloads);
    }
    void TearDown() override {
        CNetworkManager::getNewworkManager()->getDownloadSubject()->DelDownloadObserver(&downloads);
        SNSFixture::TearDown();
    }
    RecordingServer server;
    NotifyJournal downloads;
};

TEST_F(HeadPictureTest, OnlyAWholeHeadSizedPictureIsKeptAsASmallPng) {
    const std::string png = pngOf(300, 150);
    const std::vector<DownloadCase> cases = {
        {"portal.jpg", "<html><body>Log in to the hotel network</body></html>", false, 0, 0},
        {"empty.jpg", "", false, 0, 0},
        {"cut.png", png.substr(0, png.size() / 2), false, 0, 0},
        {"oversized.png", png + std::string(headpicture::HEAD_PICTURE_MAX_BYTES, '\0'), false, 0, 0},
        {"bomb.gif", gifScreenBomb(8192), false, 0, 0},
        {"framebomb.gif", gifFrameBomb(8192), false, 0, 0},
        {"wide.jpg", jpegOf(1100, 8), false, 0, 0},
        {"head.png", png, true, 128, 64},
        {"head.jpg", jpegOf(64, 48), true, 64, 48},
        {"head.gif", giftest::makeGif(20, 10, -1, false), true, 20, 10},
    };
    CNetworkManager* manager = CNetworkManager::getNewworkManager();
    int id = 100;
    for (const DownloadCase& entry : cases) {
        server.picture(entry.name, entry.bytes);
        manager->OnDownloadAction(++id, server.url(std::string("/pic/") + entry.name));
    }
    ASSERT_TRUE(nettest::pumpMainThread([&] { return downloads.records.size() == cases.size(); }));
    id = 100;
    for (const DownloadCase& entry : cases) {
        const std::string idText = std::to_string(++id);
        const std::string path = CSNSManager::GetPhotoPathById(idText);
        const std::vector<NotifyRecord> told = downloads.of(id);
        ASSERT_EQ(1u, told.size()) << entry.name;
        EXPECT_EQ(entry.kept, told[0].state.success) << entry.name;
        // Nothing half-written stays beside the picture.
        EXPECT_FALSE(std::filesystem::exists(path + ".part")) << entry.name;
        EXPECT_FALSE(std::filesystem::exists(path + ".new")) << entry.name;
        if (!entry.kept) {
            EXPECT_FALSE(std::filesystem::exists(path)) << entry.name;
            continue;
        }
        const std::string kept = engine::FileUtils::getInstance().getStringFromFile(path);
        EXPECT_EQ("\x89PNG", kept.substr(0, 4)) << entry.name;
        engine::Image picture;
        ASSERT_TRUE(picture.initWithImageFile(path)) << entry.name;
        EXPECT_EQ(entry.keptWidth, picture.width()) << entry.name;
        EXPECT_EQ(entry.keptHeight, picture.height()) << entry.name;
    }
}

TEST(HeadPictureHeaderTest, SizesAreReadFromTheHeaderAndCutHeadersAreRefused) {
    const std::string png = pngOf(33, 7);
    const std::string jpeg = jpegOf(21, 9);
    const std::string gif = giftest::makeGif(5, 3, -1, false);
    struct Case {
        std::string bytes;
        bool read;
        int width;
        int height;
    };
    const std::vector<Case> cases = {
        {png, true, 33, 7},
        {jpeg, true, 21, 9},
        {gif, true, 5, 3},
        {png.substr(0, 20), false, 0, 0},
        {jpeg.substr(0, 4), false, 0, 0},
        {gif.substr(0, 8), false, 0, 0},
        {"GIF", false, 0, 0},
        {"<html>", false, 0, 0},
        {"", false, 0, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto* data = reinterpret_cast<const uint8_t*>(cases[i].bytes.data());
        int width = 0;
        int height = 0;
        EXPECT_EQ(cases[i].read, headpicture::headerSize(data, cases[i].bytes.size(), width, height)) << i;
        if (!cases[i].read) continue;
        EXPECT_EQ(cases[i].width, width) << i;
        EXPECT_EQ(cases[i].height, height) << i;
    }
}

} // namespace
