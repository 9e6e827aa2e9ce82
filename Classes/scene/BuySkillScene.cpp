/*
 * Builds the shop scene in order: sprite frames, the two layers, the link between them, then the
 * touch listener. If either layer cannot be created, init stops before anything is attached, so
 * the touch lambdas always find buySkillLayer set.
 */
#include "scene/BuySkillScene.h"

#include "scene/BuySkillLayer.h"
#include "scene/GameSkillLayer.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/render/SpriteFrameCache.h"

bool BuySkillScene::init() {
    if (!engine::Scene::init()) return false;
    // The welcome screen loads the atlases first; a shop entered another way must not lack them.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("plist/atlas_0.plist");
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("plist/frame.plist");
    buySkillLayer = BuySkillLayer::create();
    skillLayer = GameSkillLayer::create();
    if (buySkillLayer == nullptr || skillLayer == nullptr) return false;
    addChild(buySkillLayer);
    addChild(skillLayer);
    buySkillLayer->setSkillBar(skillLayer);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        buySkillLayer->doTouchBeganEvent(touch);
        // Claiming the touch here is what brings its later move and end events to this listener.
        return true;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { buySkillLayer->doTouchMovedEvent(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { buySkillLayer->doTouchEndedEvent(touch); };
    // Tying the listener to the scene node makes its priority follow the scene's place in the
    // graph.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}
