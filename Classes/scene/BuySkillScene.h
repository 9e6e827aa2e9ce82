#pragma once
// The skill shop's scene: the shop layer, the skill bar above it (kept hidden; the shop's
// demonstration fires skills through it) and one swallowing touch listener that hands every
// touch to the shop layer's carousel. Made by SceneManager::toBuySkillScene; create() returns
// null (and releases the scene) when the set-up fails.

#include "engine/core/Scene.h"

class BuySkillLayer;
class GameSkillLayer;

class BuySkillScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(BuySkillScene)
    bool init() override;

    // Children of the scene.
    BuySkillLayer* getBuySkillLayer() const { return buySkillLayer; }
    GameSkillLayer* getSkillLayer() const { return skillLayer; }

private:
    BuySkillLayer* buySkillLayer = nullptr;
    GameSkillLayer* skillLayer = nullptr;
};
