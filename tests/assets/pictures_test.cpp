// Pictures and atlases: every name the game asks for exists, every picture decodes, and the
// sizes are the ones the code and the layouts rely on.

#include "AssetNames.h"
#include "AtlasReader.h"

#include "engine/base/FileUtils.h"
#include "engine/resource/Image.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using assettest::Atlas;
using assettest::AtlasFrame;

class PicturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        assettest::useGeneratedResources();
        atlases_ = new std::map<std::string, Atlas>();
        for (const auto& name : assettest::gameAtlases()) (*atlases_)[name] = assettest::loadAtlas(name);
        (*atlases_)[assettest::headAtlas()] = assettest::loadAtlas(assettest::headAtlas());
    }
    static void TearDownTestSuite() {
        delete atlases_;
        atlases_ = nullptr;
    }
    // The frame of that name in either game atlas, or null.
    static const AtlasFrame* gameFrame(const std::string& name) {
        for (const auto& atlas : assettest::gameAtlases()) {
            const auto& frames = (*atlases_)[atlas].frames;
            const auto found = frames.find(name);
            if (found != frames.end()) return &found->second;
        }
        return nullptr;
    }
    static engine::Size gameFrameSize(const std::string& name) {
        const AtlasFrame* frame = gameFrame(name);
        return frame ? frame->sourceSize : engine::Size();
    }
    static std::map<std::string, Atlas>* atlases_;
};
std::map<std::string, Atlas>* PicturesTest::atlases_ = nullptr;

TEST_F(PicturesTest, EveryAtlasParsesAndItsFramesLieInsideItsDecodedTexture) {
    for (const auto& [name, atlas] : *atlases_) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(atlas.valid);
        EXPECT_EQ(atlas.format, 2);
        ASSERT_FALSE(atlas.texture.empty()) << atlas.texturePath;
        EXPECT_EQ(atlas.texture.width(), atlas.declaredSize.width);
        EXPECT_EQ(atlas.texture.height(), atlas.declaredSize.height);
        for (const auto& [frameName, frame] : atlas.frames) {
            SCOPED_TRACE(frameName);
            const engine::Size inTexture = frame.rotated
                                               ? engine::Size(frame.frame.size.height, frame.frame.size.width)
                                               : frame.frame.size;
            EXPECT_GE(frame.frame.origin.x, 0);
            EXPECT_GE(frame.frame.origin.y, 0);
            EXPECT_LE(frame.frame.origin.x + inTexture.width, atlas.texture.width());
            EXPECT_LE(frame.frame.origin.y + inTexture.height, atlas.texture.height());
            // The trimmed part sits inside the untrimmed picture and the offset matches it.
            EXPECT_EQ(frame.sourceColorRect.size, frame.frame.size);
            EXPECT_GE(frame.sourceColorRect.origin.x, 0);
            EXPECT_GE(frame.sourceColorRect.origin.y, 0);
            EXPECT_LE(frame.sourceColorRect.origin.x + frame.sourceColorRect.size.width, frame.sourceSize.width);
            EXPECT_LE(frame.sourceColorRect.origin.y + frame.sourceColorRect.size.height, frame.sourceSize.height);
            const auto& r = frame.sourceColorRect;
            EXPECT_FLOAT_EQ(frame.offset.x, r.origin.x + r.size.width / 2 - frame.sourceSize.width / 2);
            EXPECT_FLOAT_EQ(frame.offset.y, frame.sourceSize.height / 2 - (r.origin.y + r.size.height / 2));
        }
    }
}

TEST_F(PicturesTest, EveryFrameTheGameNamesIsInExactlyOneGameAtlas) {
    for (const auto& name : assettest::gameFrames()) {
        int holders = 0;
        for (const auto& atlas : assettest::gameAtlases()) holders += static_cast<int>((*atlases_)[atlas].frames.count(name));
        EXPECT_EQ(holders, 1) << name;
    }
    // A name in both atlases would be replaced by whichever loads last.
    const auto& first = (*atlases_)[assettest::gameAtlases()[0]].frames;
    for (const auto& [name, frame] : (*atlases_)[assettest::gameAtlases()[1]].frames) {
        EXPECT_EQ(first.count(name), 0u) << name << " is in both game atlases";
    }
}

TEST_F(PicturesTest, AnimationsHaveExactlyTheirFrameCountAndOneFrameSize) {
    for (const auto& animation : assettest::animations()) {
        SCOPED_TRACE(animation.name);
        const engine::Size size = gameFrameSize(assettest::animationFrame(animation.name, 1));
        EXPECT_GT(size.width, 0);
        for (int i = 1; i <= animation.frames; ++i) {
            EXPECT_EQ(gameFrameSize(assettest::animationFrame(animation.name, i)), size) << i;
        }
        EXPECT_EQ(gameFrame(assettest::animationFrame(animation.name, animation.frames + 1)), nullptr);
    }
}

TEST_F(PicturesTest, HeadAtlasHoldsTwelveSquareHeadsOfOneSize) {
    const Atlas& heads = (*atlases_)[assettest::headAtlas()];
    ASSERT_EQ(heads.frames.size(), 12u);
    const engine::Size size = heads.frames.begin()->second.sourceSize;
    EXPECT_EQ(size.width, size.height);
    for (int i = 0; i < 12; ++i) {
        const auto found = heads.frames.find("head_" + std::to_string(i) + ".png");
        ASSERT_NE(found, heads.frames.end()) << i;
        EXPECT_EQ(found->second.sourceSize, size);
    }
}

TEST_F(PicturesTest, LoosePicturesResolveThroughTheSearchPathsAndDecode) {
    for (const auto& name : assettest::loosePictures()) {
        const std::string path = engine::FileUtils::getInstance().fullPathForFilename(name);
        ASSERT_FALSE(path.empty()) << name;
        engine::Image image;
        EXPECT_TRUE(image.initWithImageFile(path)) << name;
        EXPECT_FALSE(image.empty()) << name;
    }
}

engine::Size looseSize(const std::string& name) {
    engine::Image image;
    image.initWithImageFile(engine::FileUtils::getInstance().fullPathForFilename(name));
    return engine::Size(static_cast<float>(image.width()), static_cast<float>(image.height()));
}

TEST_F(PicturesTest, BricksKeepTheBrickProportionAndTheirLooseCopiesMatchTheFrames) {
    // Bricks are scaled to the brick size (140 : 80, 122.5 x 70 in a game); the motion streak
    // loads the same pictures as files.
    for (int i = 0; i < 8; ++i) {
        for (const std::string& name : {"color_" + std::to_string(i) + ".png", "color_shoot_" + std::to_string(i) + ".png"}) {
            SCOPED_TRACE(name);
            const engine::Size frame = gameFrameSize(name);
            EXPECT_FLOAT_EQ(frame.width * 80, frame.height * 140);
            EXPECT_EQ(looseSize(name), frame);
        }
    }
}

TEST_F(PicturesTest, SizesTheScreensRelyOn) {
    const engine::Size brick = gameFrameSize("color_0.png");
    // Signs are children of a brick, centred on it: they must not stick out.
    for (const char* sign : {"ui_h.png", "ui_v.png", "ui_coin.png", "ui_bomb.png", "ui_random.png", "ui_ice.png",
                             "ui_life.png", "ui_white.png"}) {
        const engine::Size size = gameFrameSize(sign);
        EXPECT_GT(size.width, 0) << sign;
        EXPECT_LE(size.width, brick.width) << sign;
        EXPECT_LE(size.height, brick.height) << sign;
    }
    // A button that swaps its pictures keeps its size.
    const std::pair<const char*, const char*> swaps[] = {{"pause.png", "resume.png"}, {"continue.png", "continuep.png"}, {"btn.png", "btnp.png"}, {"graybtn.png", "graybtnp.png"}, {"btn.png", "graybtn.png"}};
    for (const auto& [a, b] : swaps) EXPECT_EQ(gameFrameSize(a), gameFrameSize(b)) << a << " / " << b;
    EXPECT_EQ(looseSize("on.png"), looseSize("off.png"));
    // Skill icons: square and alike, so the carousel's scaling treats them the same.
    const engine::Size skill = gameFrameSize("skill_1.png");
    EXPECT_EQ(skill.width, skill.height);
    for (int i = 2; i <= 8; ++i) EXPECT_EQ(gameFrameSize("skill_" + std::to_string(i) + ".png"), skill);
    // Pop-up panels are 512 x 256 with the picture in the middle.
    const engine::Size pop = gameFrameSize("popwindowbg.png");
    EXPECT_LE(pop.width, 512);
    EXPECT_LE(pop.height, 256);
    EXPECT_GE(pop.width, 400);
    // The launch picture fits the design area; heads are round pictures in square files.
    const engine::Size launch = looseSize("tavo.png");
    EXPECT_LE(launch.width, 540);
    EXPECT_LE(launch.height, 960);
    for (const char* head : {"head1.png", "ui_head_fg.png", "ui_head_refresh.png"}) {
        const engine::Size size = looseSize(head);
        EXPECT_EQ(size.width, size.height) << head;
    }
    // The life line is a nine-slice sprite stretched across the window: thin and short.
    EXPECT_LE(gameFrameSize("ui_active_red.png").height, 24);
}

} // namespace
