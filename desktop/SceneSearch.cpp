/*
 * Tells the running scene apart by its C++ type, and asks the scene manager's own record only when
 * none of the known types matches.
 */
#include "SceneSearch.h"

#include "manager/SceneManager.h"
#include "scene/BuySkillScene.h"
#include "scene/GameScene.h"
#include "scene/RankScene.h"
#include "scene/WelcomeScene.h"

#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"

namespace desktop {

std::string settledSceneName() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || dynamic_cast<engine::TransitionScene*>(scene) != nullptr) return {};
    if (dynamic_cast<WelcomeScene*>(scene) != nullptr) return "welcome";
    if (dynamic_cast<BuySkillScene*>(scene) != nullptr) return "shop";
    if (dynamic_cast<GameScene*>(scene) != nullptr) return "playing";
    if (dynamic_cast<RankScene*>(scene) != nullptr) return "rank";
    // Only a scene of none of the four types gets here; SCENE_NONE then separates "launch" from
    // "other".
    if (SceneManager::getInstance()->getSceneType() == SceneManager::SCENE_NONE) return "launch";
    return "other";
}

} // namespace desktop
