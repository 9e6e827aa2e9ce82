/*
 * Each switch stores its scene type, builds the scene and hands it to one shared helper, which
 * replaces the running scene through a fade. toSpecifiedScene adds no path of its own: it maps the
 * stored next type onto one of the other four switches.
 */
#include "manager/SceneManager.h"

#include "manager/GameState.h"

#include "data/Constant.h"
#include "scene/BuySkillScene.h"
#include "scene/GameScene.h"
#include "scene/RankScene.h"
#include "scene/WelcomeScene.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/TransitionFade.h"

namespace {

// Fades from the running scene to the new one; a scene whose set-up failed is not run.
void fadeTo(engine::Scene* scene) {
    // The test comes before the transition is created, so neither the fade nor the director is
    // handed a null scene.
    if (scene == nullptr) {
        engine::log("SceneManager: the new scene could not be set up; staying on the current one");
        return;
    }
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(SceneManager::FADE_SECONDS, scene));
}

} // namespace

SceneManager* SceneManager::getInstance() {
    // The lambda calls new itself because the constructor is private: std::make_unique could not
    // reach it, while a lambda inside a member function can.
    return GameState::get().getOrMake<SceneManager>(
        GameSlot::SCENE_MANAGER, [] { return std::unique_ptr<SceneManager>(new SceneManager()); });
}

SceneManager::SceneManager() : sceneType(SCENE_NONE), nextSceneType(SCENE_NONE) {}

SceneManager::~SceneManager() = default;

int SceneManager::getSceneType() { return sceneType; }

void SceneManager::setSceneType(int type) { sceneType = type; }

int SceneManager::getNextSceneType() { return nextSceneType; }

void SceneManager::setNextSceneType(int type) { nextSceneType = type; }

void SceneManager::toWelcomeScene() {
    sceneType = SCENE_WELCOME;
    fadeTo(WelcomeScene::create());
}

void SceneManager::toGameScene() {
    sceneType = SCENE_GAME;
    // Both settings are written before GameScene::create(), so the set-up of the new scene can
    // already read them.
    Constant::INIT_COL = 4;
    Constant::OPERATION_TYPE = 1;
    fadeTo(GameScene::create());
}

void SceneManager::toBuySkillScene() {
    sceneType = SCENE_BUY_SKILL;
    fadeTo(BuySkillScene::create());
}

void SceneManager::toRankScene() {
    sceneType = SCENE_RANK;
    fadeTo(RankScene::create());
}

void SceneManager::toSpecifiedScene() {
    // The next type is read but not cleared, so a repeated call switches to the same kind of scene
    // again.
    switch (nextSceneType) {
    case SCENE_WELCOME: toWelcomeScene(); break;
    case SCENE_GAME: toGameScene(); break;
    case SCENE_BUY_SKILL: toBuySkillScene(); break;
    case SCENE_RANK: toRankScene(); break;
    default: break;
    }
}
