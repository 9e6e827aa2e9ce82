#include "autoplay/GameSession.h"

#include "autoplay/GameBot.h"
#include "data/Constant.h"
#include "manager/SceneManager.h"
#include "manager/UserDataManager.h"
#include "scene/GameLayer.h"
#include "scene/GameScene.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

GameSession::GameSession(const ReplayPlayerSetup& player, double startSeconds, float frameSeconds)
    : player_(player), clock_(std::make_shared<FrameClock>(startSeconds, frameSeconds)) {
    engine::setClock(clock_);
}

GameSession::~GameSession() { engine::setClock(nullptr); }

void GameSession::start() {
    writePlayerRecord(player_);
    SceneManager::getInstance()->toGameScene();
}

void GameSession::writePlayerRecord(const ReplayPlayerSetup& player) {
    UserDataManager* user = UserDataManager::getInstance();
    user->initFirstEnterUserData();
    user->setUserCoin(player.coins);
    user->setUserMaxIntegral(player.bestScore);
    user->buySkillByIndex(player.skill);
    if (!player.shootGuidePending) user->setGuideShootedBrick();
    if (!player.skillGuidePending) user->setGuideUsedSkill();
    Constant::sType = player.skill;
    Constant::BASE_LEVEL = player.previousLevelBase;
    // Game start reads the record afresh.
    UserDataManager::destory();
}

void GameSession::play(const Replay& replay) {
    playing_ = &replay;
    nextTouch_ = 0;
    while (nextTouch_ < replay.touches.size() && replay.touches[nextTouch_].frame < frame()) ++nextTouch_;
}

void GameSession::touch(ReplayTouch::Phase phase, const engine::Vec2& at) {
    engine::EventDispatcher* touches = engine::Director::getInstance()->getEventDispatcher();
    switch (phase) {
    case ReplayTouch::BEGAN: touches->dispatchTouchBegan(0, at); break;
    case ReplayTouch::MOVED: touches->dispatchTouchMoved(0, at); break;
    case ReplayTouch::ENDED: touches->dispatchTouchEnded(0, at); break;
    }
}

void GameSession::step() {
    if (playing_ != nullptr) {
        while (nextTouch_ < playing_->touches.size() && playing_->touches[nextTouch_].frame == frame()) {
            const ReplayTouch& due = playing_->touches[nextTouch_++];
            touch(due.phase, engine::Vec2(due.x, due.y));
        }
    }
    if (bot_ != nullptr) bot_->act(*this);
    clock_->advanceFrame();
    engine::Director::getInstance()->mainLoop(clock_->frameSeconds());
}

long GameSession::runUntilLost(long maxFrames) {
    long ran = 0;
    while (ran < maxFrames && !isLost()) {
        step();
        ++ran;
    }
    return ran;
}

bool GameSession::isLost() {
    GameScene* scene = GameScene::getCurrent();
    return scene != nullptr && scene->getGameLayer() != nullptr && scene->getGameLayer()->isGameOver();
}
