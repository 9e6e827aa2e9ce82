/*
 * Shows one centred picture, waits SHOW_SECONDS, then sets up the SNS configuration and hands over
 * to the scene manager. createScene wraps the layer in a scene, and init queues the timed sequence
 * on the layer itself, so the hand-over needs no input and no further call.
 */
#include "scene/TavoLounch.h"

#include "manager/SceneManager.h"
#include "tavosns/SNSConfig.h"

#include "engine/action/ActionCallFunc.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ActionSequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/scene/Sprite.h"

engine::Scene* TavoLounch::createScene() {
    engine::Scene* scene = engine::Scene::create();
    TavoLounch* layer = TavoLounch::create();
    if (scene == nullptr || layer == nullptr) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool TavoLounch::init() {
    if (!engine::Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 centre = director->getVisibleOrigin() +
                                engine::Vec2(director->getVisibleSize().width / 2.0f, director->getVisibleSize().height / 2.0f);
    // A missing picture is only logged; the sequence below is still queued, so start-up does not
    // depend on the image.
    if (auto* picture = engine::Sprite::create("tavo.png")) {
        picture->setPosition(centre);
        addChild(picture, 2);
    } else {
        engine::log("TavoLounch: no launch picture tavo.png");
    }
    // After the picture, the game-server client starts (its cached users load) and the welcome
    // screen follows.
    runAction(engine::Sequence::create(engine::DelayTime::create(SHOW_SECONDS), engine::CallFunc::create([] {
                                           // Comes before the switch because the welcome screen's
                                           // rank button looks up the cached user.
                                           CSNSConfig::InitConfig();
                                           SceneManager::getInstance()->toWelcomeScene();
                                       })));
    return true;
}
