// Offscreen pictures of the playing scene, checked for what a player would see, and kept in
// the build's screenshots/ folder for a look.
#include "GameSceneFixture.h"

#include "data/Constant.h"
#include "manager/ScoreManager.h"
#include "manager/UserDataManager.h"
#include "scene/GameLayer.h"
#include "scene/GameScene.h"

#include "engine/resource/Image.h"

#include <algorithm>

namespace scenetest {
namespace {

class ScreenshotTest : public GameSceneTest {};

TEST_F(ScreenshotTest, ThePlayingSceneMidChain) {
    startGame();
    loadTwoStepChain();
    tapColumn(1);
    // Into the first step: pop-ups, bursts and the slide are on screen.
    frames(14);
    const std::string path = screenshot("playing-mid-chain");
    engine::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(path));
    EXPECT_EQ(picture.width(), 540);
    EXPECT_EQ(picture.height(), 960);
}

TEST_F(ScreenshotTest, ADealtGameAfterAFewShots) {
    startGame({.coins = 120, .bestScore = 1500});
    for (int col : {0, 1, 2, 3, 1}) {
        tapColumn(col);
        seconds(0.6f);
    }
    const std::string path = screenshot("playing-dealt");
    engine::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(path));
    // The grid is drawn in colour below the strip; the empty band above the shoot brick is dark.
    int coloured = 0;
    for (int y = 100; y < 300; ++y)
        for (int x = 0; x < 540; ++x) {
            const engine::Color4B p = picture.pixelAt(x, y);
            coloured += std::max({p.r, p.g, p.b}) > 150 ? 1 : 0;
        }
    EXPECT_GT(coloured, 540 * 200 / 4);
    const engine::Color4B empty = picture.pixelAt(20, 700);
    EXPECT_LT(std::max({empty.r, empty.g, empty.b}), 60);
}

TEST_F(ScreenshotTest, TheResultPanelWithANewBestScore) {
    startGame({.bestScore = 30});
    loadGrid({"0 0 0 0"});
    setShootColor(0);
    tapColumn(0);
    seconds(1);
    const int score = ScoreManager::getInstance()->getScore();
    ASSERT_EQ(score, 40);
    // The grid sinks to the dead line.
    Constant::FALL_SPEED_DEFAULT = 2000.0f;
    int waited = 0;
    while (!layer()->isGameOver() && waited++ < 600) frames(1);
    ASSERT_TRUE(layer()->isGameOver());
    ASSERT_NE(scene()->getChildByTag(GameLayer::GAME_OVER_TAG), nullptr);
    // No continue below 1000 points: the bricks burst, the panel slides in, the score counts up.
    seconds(6);
    EXPECT_EQ(played("breakrecord.mp3"), 1);
    EXPECT_NE(audio().currentMusic().find("sound/end.mp3"), std::string::npos);
    EXPECT_EQ(UserDataManager::getInstance()->getUserMaxIntegral(), score);
    const std::string path = screenshot("result-panel-new-best");
    engine::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(path));
}

} // namespace
} // namespace scenetest
