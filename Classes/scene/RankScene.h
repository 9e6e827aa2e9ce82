#pragma once
// The world rank board's scene: one RankLayer, the board itself.

#include "engine/core/Scene.h"

class RankLayer;

class RankScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(RankScene)
    bool init() override;
    RankLayer* getRankLayer() const { return rankLayer; }

private:
    RankLayer* rankLayer = nullptr; // a child
};
