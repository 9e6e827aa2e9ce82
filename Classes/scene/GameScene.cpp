#include "scene/GameScene.h"

#include "data/Constant.h"
#include "manager/DataManager.h"
#include "manager/RulesDefaults.h"
#include "manager/SimpleAudio.h"
#include "manager/UserDataManager.h"
#include "newbieguide/NewbieGuideManager.h"
#include "platform/NativeUtils.h"
#include "scene/GameLayer.h"
#include "scene/GameRulesEffects.h"
#include "scene/GameScoreLayer.h"
#include "scene/GameSkillLayer.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/render/SpriteFrameCache.h"

#include <algorithm>

namespace {
GameScene* currentGameScene = nullptr;
} // namespace

GameScene::GameScene() = default;

GameScene::~GameScene() {
    unregisterFromOutlet();
    // A newer scene may have been made before this one is freed; the test keeps the old scene from
    // wiping out the new one's pointer.
    if (currentGameScene == this) currentGameScene = nullptr;
}

GameScene* GameScene::getCurrent() { return currentGameScene; }

bool GameScene::init() {
    if (!engine::Scene::init()) return false;
    currentGameScene = this;
    tapReady_ = true;
    tapCooldown_ = 0;

    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile("plist/atlas_0.plist");
    frames.addSpriteFramesWithFile("plist/frame.plist");

    scoreLayer_ = GameScoreLayer::create();
    if (scoreLayer_ != nullptr) addChild(scoreLayer_, SCORE_LAYER_Z);
    skillLayer_ = GameSkillLayer::create();
    if (skillLayer_ != nullptr) addChild(skillLayer_, SKILL_LAYER_Z);
    // Making the playing layer starts the game.
    gameLayer_ = GameLayer::create();
    if (gameLayer_ == nullptr) return false;
    addChild(gameLayer_, GAME_LAYER_Z);
    if (scoreLayer_ != nullptr) scoreLayer_->setPlayingLayer(gameLayer_);

    effects_ = std::make_unique<GameRulesEffects>(gameLayer_);
    playerData_ = std::make_unique<UserDataPlayerRecord>();
    registerWithOutlet();

    // Whether an advert can be shown is asked now, so that the host's answer is in long before
    // this game's end offers a continue or a reward for one (even in the first game).
    NativeUtils::IsCanshowUnityAds();

    if (UserDataManager::getInstance()->isGuideShootBrick()) {
        NewbieGuideManager::getInstance()->openGuide(NewbieGuideManager::GUIDE_SHOOT_BRICK, this);
    }

    scheduleUpdate();
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchCancelled(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void GameScene::registerWithOutlet() {
    RulesOutlet* outlet = RulesOutlet::getInstance();
    outlet->setEffects(effects_.get());
    // An adapter that asks UserDataManager::getInstance() every time: game start frees the
    // instance, so the instance itself must never be registered.
    outlet->setPlayerData(playerData_.get());
}

// Clears only what this scene registered. When the next scene's init() runs before this one
// leaves, the outlet already holds the newer objects, and they must stay.
void GameScene::unregisterFromOutlet() {
    RulesOutlet* outlet = RulesOutlet::getInstance();
    if (effects_ != nullptr && outlet->getEffects() == effects_.get()) outlet->setEffects(nullptr);
    if (playerData_ != nullptr && outlet->getPlayerData() == playerData_.get()) outlet->setPlayerData(nullptr);
}

void GameScene::onEnter() {
    engine::Scene::onEnter();
    // A game paused before it came on screen (the app went to the background in the frame of
    // the start press) keeps its counting labels and energy bar still: entering the stage has
    // just resumed every node of the scene.
    if (scoreLayer_ != nullptr && scoreLayer_->isPauseFlag()) scoreLayer_->holdPause();
    registerWithOutlet();
    SimpleAudio::getInstance()->playAudioEffect(SimpleAudio::AUDIO_BACKGROUND);
}

void GameScene::onExit() {
    unregisterFromOutlet();
    engine::Scene::onExit();
}

// Time adds up only while a shot is cooling down. The limit must be passed, not just reached: with
// frames of 0.125 s, the third one, at 0.375 s, frees the next tap.
void GameScene::update(float dt) {
    if (tapReady_) return;
    tapCooldown_ += dt;
    if (tapCooldown_ > TAP_COOLDOWN) {
        tapCooldown_ = 0;
        tapReady_ = true;
    }
}

bool GameScene::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    touchStarts_[touch->getId()] = touch->getLocation();
    return true;
}

void GameScene::onTouchCancelled(engine::Touch* touch, engine::Event* /*event*/) { touchStarts_.erase(touch->getId()); }

void GameScene::onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void GameScene::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    const auto started = touchStarts_.find(touch->getId());
    if (started == touchStarts_.end()) return;
    const engine::Vec2 touchStart = started->second;
    touchStarts_.erase(started);
    const engine::Vec2 end = touch->getLocation();

    DataManager* dm = DataManager::getGameScenInstance();
    // A game that cannot take a touch now (a chain shown, paused, rolling back, lost) leaves an
    // open guide open too: the guide's swipe must still fire the skill when the game can.
    const bool busy = dm->isCancelling() || Constant::isRollBack ||
                      (scoreLayer_ != nullptr && scoreLayer_->isPauseFlag()) || gameLayer_ == nullptr ||
                      gameLayer_->isGameOver();
    NewbieGuideManager* guide = NewbieGuideManager::getInstance();
    if (guide->isGuiding() && (busy || !guide->touchEvent(touchStart, end))) return;
    if (busy || !tapReady_) return;

    const float rise = end.y - touchStart.y;
    const int startCol = dm->calCol(touchStart.x);
    const int endCol = dm->calCol(end.x);
    // The skill aims at the end of the swipe that lies deeper inside its column.
    engine::Vec2 skillPoint(0, 0);
    if (endCol - startCol <= 1) {
        // A swipe that ends in the margin right of the last column aims at the last column.
        const int aimCol = std::clamp(endCol, 0, dm->getColCount() - 1);
        const float x0 = gameLayer_->calPosition(0, aimCol, true).x;
        skillPoint = end.x - x0 > x0 - touchStart.x ? end : touchStart;
    }
    if (rise > SKILL_SWIPE_RISE && endCol - startCol <= 1 && skillLayer_ != nullptr &&
        skillLayer_->doSkill(dm, skillPoint)) {
        return;
    }
    tapReady_ = false;
    gameLayer_->doTouchEvent(touch);
}
