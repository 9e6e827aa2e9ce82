#include "scene/RankScene.h"

#include "scene/RankLayer.h"

#include "engine/render/SpriteFrameCache.h"

bool RankScene::init() {
    if (!engine::Scene::init()) return false;
    // The rows' backgrounds are atlas frames; the loading panel's animation is in the frames.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("plist/atlas_0.plist");
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("plist/frame.plist");
    rankLayer = RankLayer::create();
    if (rankLayer == nullptr) return false;
    addChild(rankLayer);
    return true;
}
