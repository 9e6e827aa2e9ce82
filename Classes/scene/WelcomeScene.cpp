#include "scene/WelcomeScene.h"

#include "data/Constant.h"
#include "manager/AnimaFrameManager.h"
#include "manager/ParticleManager.h"
#include "manager/SimpleAudio.h"
#include "manager/SkillManager.h"
#include "manager/UserDataManager.h"
#include "scene/WelcomeLayer.h"
#include "platform/GameRandom.h"

#include "engine/render/SpriteFrameCache.h"

bool WelcomeScene::init() {
    if (!engine::Scene::init()) return false;
    // Every entry to the welcome screen restarts the generator's sequence; games reseed it from
    // the clock when they start.
    gameSrand(0);
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("plist/atlas_0.plist");
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("plist/frame.plist");
    // Made now so that reading their files falls on start-up, not on the first effect.
    AnimaFrameManager::getInstance();
    ParticleManager::getInstance();

    UserDataManager* user = UserDataManager::getInstance();
    if (user->getIsFirstEnter()) {
        user->setUserBackgroundAudioVolume(0.5f);
        SimpleAudio::getInstance()->setVolume(0.5f, 1.0f);
        user->initFirstEnterUserData();
    } else {
        float volume = user->getUserBackgroundAudioVolume();
        SimpleAudio::getInstance()->setVolume(volume, volume);
    }
    Constant::sType = SkillManager::fromIntToSkillType(user->getUserSkillIndex());
    SimpleAudio::getInstance()->playAudioEffect(1);

    WelcomeLayer* layer = WelcomeLayer::create();
    if (layer == nullptr) return false;
    addChild(layer);
    return true;
}
