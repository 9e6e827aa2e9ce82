// What a player sees of the desktop host: the advert card covering the scene, with its title
// and countdown, and a toast over it; drawn offscreen with the generated font and saved as a
// picture (build/screenshots/host_advert_card.png) for review.

#include "DesktopJavaHostFixture.h"

#include "host/AdvertScreen.h"
#include "platform/NativeUtils.h"

#include "engine/base/FileUtils.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/scene/LayerColor.h"

namespace {
class DesktopScreensTest : public DesktopJavaHostTest {
protected:
    void SetUp() override {
        DesktopJavaHostTest::SetUp();
        // The game's own search paths over the generated resources, for the font.
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setDefaultResourceRootPath(GAME_TEST_RESOURCES_DIR);
        files.setSearchPaths({"res", "data", "brick", "pic"});
        ASSERT_TRUE(backend.open(engine::BackendConfig{}));
        director()->setFrameDrawer(&backend);
    }
    void TearDown() override {
        director()->setFrameDrawer(nullptr);
        backend.close();
        engine::FileUtils::getInstance().setSearchPaths({});
        DesktopJavaHostTest::TearDown();
    }
    // The colour at design point (x, y), y up from the bottom.
    engine::Color4B pixel(int x, int y) const {
        const engine::Image& frame = backend.frame();
        const uint8_t* p = frame.data() + (static_cast<size_t>(frame.height() - 1 - y) * frame.width() + x) * 4;
        return engine::Color4B(p[0], p[1], p[2], p[3]);
    }
    // How many pixels of the row band [bottom, top) are gold-ish (the title's colour).
    int goldPixels(int bottom, int top) const {
        int count = 0;
        for (int y = bottom; y < top; ++y) {
            for (int x = 0; x < 540; ++x) {
                const engine::Color4B c = pixel(x, y);
                count += c.r > 200 && c.g > 150 && c.b < 120;
            }
        }
        return count;
    }
    engine::OffscreenBackend backend;
};

TEST_F(DesktopScreensTest, TheAdvertCardCoversTheSceneWithTitleCountdownAndAToastOnTop) {
    scene->addChild(engine::LayerColor::create(engine::Color4B(0, 200, 0, 255)));
    makeHost();
    step(1);
    EXPECT_EQ(pixel(270, 800).g, 200); // the scene, before the advert

    NativeUtils::showUnityAds();
    NativeUtils::showToast("Picture uploaded");
    step(2);
    ASSERT_TRUE(backend.saveFrame(std::string(GAME_TEST_SCREENSHOT_DIR) + "host_advert_card.png"));
    for (const auto& [x, y] : {std::pair{10, 10}, {270, 800}, {530, 950}}) {
        const engine::Color4B c = pixel(x, y);
        EXPECT_LT(c.g, 100) << x << "," << y << ": the scene shows through";
    }
    EXPECT_GT(goldPixels(510, 570), 500) << "no title drawn";
    // The toast's band near the bottom is darker than the card and holds light text.
    int light = 0;
    for (int x = 60; x < 480; ++x) light += pixel(x, 205).r > 180 && pixel(x, 205).b > 180;
    EXPECT_GT(light, 0) << "no toast text";
}
} // namespace
