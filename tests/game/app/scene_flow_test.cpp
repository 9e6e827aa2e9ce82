// The scene manager: the recorded types, the switches and what each scene's set-up sees.
#include "FrontEndFixture.h"

#include "data/Constant.h"
#include "manager/SceneManager.h"
#include "manager/SimpleAudio.h"
#include "manager/UserDataManager.h"
#include "scene/BuySkillScene.h"
#include "scene/GameScene.h"
#include "scene/EnergyBar.h"
#include "scene/GameSkillLayer.h"
#include "scene/WelcomeScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/TransitionScene.h"
#include "engine/scene/Label.h"

#include <cstdlib>

namespace apptest {
namespace {

using SceneFlowTest = FrontEndTest;

// Runs in a process of its own under ctest, so no earlier test has switched yet.
TEST(SceneManagerFresh, BothTypesAreNoneBeforeAnySwitch) {
    SceneManager* scenes = SceneManager::getInstance();
    // The singleton keeps its type for the whole process, so in a shared run this check means
    // something only before the first switch.
    if (scenes->getSceneType() != SceneManager::SCENE_NONE) GTEST_SKIP() << "another test switched first";
    EXPECT_EQ(scenes->getNextSceneType(), SceneManager::SCENE_NONE);
}

TEST_F(SceneFlowTest, SpecifiedSceneFollowsTheNextTypeAndIgnoresOthers) {
    preparePlayer({});
    SceneManager* scenes = SceneManager::getInstance();
    // With the type reset to none, a switch made for one of the ignored values would show in the
    // recorded type as well as in the running scene.
    scenes->setSceneType(SceneManager::SCENE_NONE);
    engine::Scene* before = director()->getRunningScene();
    for (int next : {-1, 7, 4}) {
        scenes->setNextSceneType(next);
        scenes->toSpecifiedScene();
        // A whole fade is run each time, so a switch begun by mistake would have replaced the
        // running scene by the time it is compared.
        frames(FADE_FRAMES);
        EXPECT_EQ(director()->getRunningScene(), before) << next;
        EXPECT_EQ(scenes->getSceneType(), SceneManager::SCENE_NONE) << next;
    }
    scenes->setNextSceneType(SceneManager::SCENE_BUY_SKILL);
    scenes->toSpecifiedScene();
    frames(FADE_FRAMES);
    EXPECT_NE(dynamic_cast<BuySkillScene*>(director()->getRunningScene()), nullptr);
    EXPECT_EQ(scenes->getSceneType(), SceneManager::SCENE_BUY_SKILL);
}

TEST_F(SceneFlowTest, EachSwitchRecordsItsTypeBeforeTheSceneIsBuiltAndFadesForHalfASecond) {
    preparePlayer({});
    SceneManager* scenes = SceneManager::getInstance();
    // The shop's skill bar starts empty (a game's starts with 10) only when its set-up already
    // sees type 2.
    scenes->toBuySkillScene();
    // Read before any frame runs: the type changes within the call, while the running scene
    // follows later, first as a transition and then as the shop itself.
    EXPECT_EQ(scenes->getSceneType(), SceneManager::SCENE_BUY_SKILL);
    frames(1);
    EXPECT_NE(dynamic_cast<engine::TransitionScene*>(director()->getRunningScene()), nullptr);
    frames(FADE_FRAMES);
    auto* shopScene = dynamic_cast<BuySkillScene*>(director()->getRunningScene());
    ASSERT_NE(shopScene, nullptr);
    EXPECT_EQ(shopScene->getSkillLayer()->getEnergyBar()->getAimIntegral(), 0);
    EXPECT_FALSE(shopScene->getSkillLayer()->getUseCountLabel()->isVisible());

    // Both values are spoiled first, so the 4 and the 1 found afterwards can only come from the
    // switch to the game.
    Constant::INIT_COL = 7;
    Constant::OPERATION_TYPE = 0;
    scenes->toGameScene();
    EXPECT_EQ(scenes->getSceneType(), SceneManager::SCENE_GAME);
    EXPECT_EQ(Constant::INIT_COL, 4);
    EXPECT_EQ(Constant::OPERATION_TYPE, 1);
    // The playing scene's set-up sized the grid with the four columns.
    ASSERT_NE(GameScene::getCurrent(), nullptr);
    EXPECT_EQ(DataManager::getGameScenInstance()->getColCount(), 4);
    frames(FADE_FRAMES);
    // The game scene exists as soon as the switch returns, but it becomes the running scene only
    // once the fade is over.
    EXPECT_EQ(director()->getRunningScene(), GameScene::getCurrent());

    // No frame runs between these two switches. Each records its type at once, and after the fade
    // the later one, the welcome scene, is running.
    scenes->toRankScene();
    EXPECT_EQ(scenes->getSceneType(), SceneManager::SCENE_RANK);
    scenes->toWelcomeScene();
    EXPECT_EQ(scenes->getSceneType(), SceneManager::SCENE_WELCOME);
    frames(FADE_FRAMES);
    EXPECT_NE(dynamic_cast<WelcomeScene*>(director()->getRunningScene()), nullptr);
}

TEST_F(SceneFlowTest, EveryEntryToTheWelcomeScreenRestartsTheRandomSequence) {
    preparePlayer({});
    std::vector<int> draws[2];
    for (auto& sequence : draws) {
        std::srand(12345); // whatever came before
        ASSERT_NE(WelcomeScene::create(), nullptr);
        for (int i = 0; i < 5; ++i) sequence.push_back(std::rand());
    }
    EXPECT_EQ(draws[0], draws[1]);
    // Equal sequences alone would also come from leaving the seed 12345 untouched in both passes.
    // Matching the first draw after srand(0) shows that the welcome scene set seed 0 and left no
    // draw behind it.
    std::srand(0);
    EXPECT_EQ(std::rand(), draws[0][0]);
}

TEST_F(SceneFlowTest, FirstEntrySetsHalfMusicAndFullEffectsLaterEntriesTheStoredVolume) {
    preparePlayer({.firstEntry = true});
    enterWelcome();
    EXPECT_FLOAT_EQ(UserDataManager::getInstance()->getUserBackgroundAudioVolume(), 0.5f);
    EXPECT_FLOAT_EQ(SimpleAudio::getInstance()->getBackgroundVolume(), 0.5f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance().getEffectsVolume(), 1.0f);
    EXPECT_FALSE(UserDataManager::getInstance()->getIsFirstEnter()); // entered now
    // The background music runs.
    EXPECT_NE(audio().currentMusic().find("sound/background.mp3"), std::string::npos);

    // A later entry applies the one stored volume to music and effects alike, so 0.25 replaces
    // both the 0.5 and the 1.0 of the first entry.
    UserDataManager::getInstance()->setUserBackgroundAudioVolume(0.25f);
    enterWelcome();
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance().getBackgroundMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance().getEffectsVolume(), 0.25f);
}

TEST_F(SceneFlowTest, WelcomeSetsTheChosenSkillFromThePlayerData) {
    preparePlayer({.chosenSkill = 3, .ownedSkills = {1, 3}});
    // No skill has the number -1, so the 3 below must have been set while entering.
    Constant::sType = -1;
    enterWelcome();
    EXPECT_EQ(Constant::sType, 3);
}

} // namespace
} // namespace apptest
