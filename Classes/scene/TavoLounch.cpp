#include "scene/TavoLounch.h"

#include "manager/GameDataManager.h"
#include "manager/SceneManager.h"
#include "tavosns/SNSConfig.h"

#include "engine/action/ActionCallFunc.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ActionSequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/DefaultFont.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {

// The line under the title: its size, colour and height above the picture's lower edge.
constexpr float kLineSize = 20.0f;
const engine::Color4B kLineColor(191, 199, 230, 255);
constexpr float kLineY = 80.0f;

} // namespace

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
    if (auto* picture = engine::Sprite::create("tavo.png")) {
        picture->setPosition(centre);
        addChild(picture, 2);
        // The line under the title, in the player's language; the picture leaves it room.
        if (engine::Label* line = engine::Label::createWithTTF(GameDataManager::message("LAUNCH_LINE", "tap  match  clear"),
                                                               engine::kDefaultFontFile, kLineSize)) {
            line->setTextColor(kLineColor);
            line->setPosition(engine::Vec2(picture->getContentSize().width / 2, kLineY));
            picture->addChild(line);
        }
    } else {
        engine::log("TavoLounch: no launch picture tavo.png");
    }
    // After the picture, the game-server client starts (its cached users load) and the welcome
    // screen follows.
    runAction(engine::Sequence::create(engine::DelayTime::create(SHOW_SECONDS), engine::CallFunc::create([] {
                                           CSNSConfig::InitConfig();
                                           SceneManager::getInstance()->toWelcomeScene();
                                       })));
    return true;
}
