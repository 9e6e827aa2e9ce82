#pragma once
// The welcome screen's scene: restarts the random sequence, loads the picture atlases and the
// effect managers, applies the stored music volume and the chosen skill, starts the background
// music and adds the welcome layer. Made by SceneManager::toWelcomeScene; create() returns
// null (and releases the scene) when the set-up fails.

#include "engine/core/Scene.h"

class WelcomeScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(WelcomeScene)
    bool init() override;
};
