// Offscreen pictures of the playing scene, checked for what a player would see, and kept in
// the build's screenshots/ folder for a look.
#include "GameSceneFixture.h"

#include "scene/GameLayer.h"

#include "engine/resource/Image.h"

namespace scenetest {
namespace {

class ScreenshotTest : public GameSceneTest {};

TEST_F(ScreenshotTest, ThePlayingSceneMidChain) {
    startGame();
    loadGrid({
        "2 2 2 5l",
        "0 0 0 0",
        "2* . . .",
    });
    setShootColor(0);
    tapColumn(1);
    // Into the first step: pop-ups, bursts and the slide are on screen.
    frames(14);
    const std::string path = screenshot("playing-mid-chain");
    engine::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(path));
    EXPECT_EQ(picture.width(), 540);
    EXPECT_EQ(picture.height(), 960);
}

} // namespace
} // namespace scenetest
