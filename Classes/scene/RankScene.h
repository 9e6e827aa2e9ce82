#pragma once
// The world rank board's scene. The board itself (its layer, the login it needs and the game
// server's rank lists) is not part of this build yet: the scene is an empty shell that the
// scene manager can already switch to, and the welcome screen does not open it.

#include "engine/core/Scene.h"

class RankScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(RankScene)
    bool init() override;
};
