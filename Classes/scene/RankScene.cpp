#include "scene/RankScene.h"

#include "engine/base/Log.h"

bool RankScene::init() {
    if (!engine::Scene::init()) return false;
    engine::log("RankScene: the rank board is not part of this build yet");
    return true;
}
