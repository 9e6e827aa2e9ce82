#include "SceneSearch.h"

#include "manager/SceneManager.h"
#include "scene/BuySkillScene.h"
#include "scene/GameScene.h"
#include "scene/MyLabel.h"
#include "scene/RankScene.h"
#include "scene/WelcomeScene.h"

#include "engine/core/ActionManager.h"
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
    if (SceneManager::getInstance()->getSceneType() == SceneManager::SCENE_NONE) return "launch";
    return "other";
}

bool screenSettled(engine::Node* root) {
    if (root == nullptr) return true;
    const engine::ActionManager* actions = root->getActionManager();
    if (actions != nullptr && actions->getNumberOfEndingActionsInTarget(root) > 0) return false;
    if (auto* number = dynamic_cast<MyLabel*>(root); number != nullptr && number->isCounting()) return false;
    for (engine::Node* child : root->getChildren())
        if (!screenSettled(child)) return false;
    return true;
}

} // namespace desktop
