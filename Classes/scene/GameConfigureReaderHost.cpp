/*
 * Connects the settings store and the advert path to the running scene, the sound and the platform
 * alarms. install registers the one host in both roles, and the destructor withdraws it from each.
 * raise covers and pauses the game before an advert; removeAdsBarrier, resumeBackgroundMusic and
 * resumeRunningScene undo its three effects separately, so whoever ends the advert has to call all
 * of them. The scene is looked up afresh on each call and never stored.
 */
#include "scene/GameConfigureReaderHost.h"

#include "manager/GameState.h"

#include "manager/SimpleAudio.h"
#include "manager/UserDataManager.h"
#include "platform/NativeUtils.h"
#include "scene/BarrierLayer.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"

// The lambda calls new itself because the constructor is private and std::make_unique could not
// reach it.
GameConfigureReaderHost& GameConfigureReaderHost::getInstance() {
    return *GameState::get().getOrMake<GameConfigureReaderHost>(
        GameSlot::CONFIGURE_HOST, [] { return std::unique_ptr<GameConfigureReaderHost>(new GameConfigureReaderHost()); });
}

GameConfigureReaderHost::~GameConfigureReaderHost() {
    // The settings store and the advert path must not call a host that is gone.
    if (ConfigureReader::getHost() == this) ConfigureReader::setHost(nullptr);
    // Cleared only while this host is the registered curtain, so one installed in its place stays
    // registered.
    if (getAdvertCurtain() == this) setAdvertCurtain(nullptr);
}

GameConfigureReaderHost& GameConfigureReaderHost::install() {
    GameConfigureReaderHost& host = getInstance();
    ConfigureReader::setHost(&host);
    setAdvertCurtain(&host);
    return host;
}

void GameConfigureReaderHost::raise() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        engine::log("GameConfigureReaderHost: no running scene to cover for the advert");
    } else if (scene->getChildByTag(BarrierLayer::ADS_BARRIER_TAG) == nullptr) {
        // One barrier, however many adverts are asked for before the first one ends.
        scene->addChild(BarrierLayer::create(), BarrierLayer::ADS_BARRIER_Z, BarrierLayer::ADS_BARRIER_TAG);
    }
    // The music is paused even when there was no scene to cover.
    SimpleAudio::getInstance()->pauseAudioEffect(SimpleAudio::AUDIO_BACKGROUND);
    if (scene != nullptr) scene->pause();
}

void GameConfigureReaderHost::removeAdsBarrier() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return;
    if (scene->getChildByTag(BarrierLayer::ADS_BARRIER_TAG) != nullptr) {
        scene->removeChildByTag(BarrierLayer::ADS_BARRIER_TAG);
    }
}

void GameConfigureReaderHost::resumeBackgroundMusic() {
    SimpleAudio::getInstance()->resumeAudioEffect(SimpleAudio::AUDIO_BACKGROUND);
}

void GameConfigureReaderHost::resumeRunningScene() {
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) scene->resume();
}

void GameConfigureReaderHost::postNotification(const std::string& name) {
    engine::NotificationCenter::getInstance()->postNotification(name);
}

void GameConfigureReaderHost::delAlarm(int id) { NativeUtils::delAlarm(id); }

void GameConfigureReaderHost::addAlarm(const std::string& name, int id) { NativeUtils::addAlarm(name, id); }

std::string GameConfigureReaderHost::getMySelfName() {
    // The source is asked on every call, so a changed name shows up without installing the source
    // again.
    if (nameSource) return nameSource();
    return UserDataManager::getInstance()->getUserName();
}

void GameConfigureReaderHost::runAfterDelay(float seconds, std::function<void()> work) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        engine::log("GameConfigureReaderHost: no running scene to wait on; running the work now");
        work();
        return;
    }
    // The wait is an action of the scene running now, so it stands still while that scene is
    // paused. The work is moved into the action, so whatever it captures must still be valid when
    // the delay ends.
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                              engine::CallFunc::create(std::move(work))));
}
