#include "GameRecorder.h"

#include "autoplay/GameSession.h"
#include "data/Constant.h"
#include "data/SkillBaseData.h"
#include "manager/SceneManager.h"
#include "manager/UserDataManager.h"
#include "scene/GameScene.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/EventListener.h"

namespace desktop {

GameRecorder::~GameRecorder() { finish(); }

bool GameRecorder::beforeFrame() {
    if (started_) {
        // The game ends at its loss or when the player leaves it (the pilot giving up, the
        // pause menu's way home): what is touched after that belongs to other screens, and a
        // replay, which never leaves the game, would take those touches as shots.
        if (recorder_.isRecording() && (GameSession::isLost() || SceneManager::getInstance()->getSceneType() != SceneManager::SCENE_GAME))
            finish();
        return false;
    }
    if (GameScene::getCurrent() == nullptr) {
        playerBeforeGame_ = readPlayerRecord();
        havePlayer_ = true;
        return false;
    }
    started_ = true;
    ReplayPlayerSetup player = havePlayer_ ? playerBeforeGame_ : readPlayerRecord();
    // The chosen skill is the game's own (the shop's start button sets it as it leaves).
    player.skill = Constant::sType >= SkillBaseData::FIRST_SKILL && Constant::sType <= SkillBaseData::SKILL_COUNT ? Constant::sType : player.skill;
    // The game was dealt from the clock as it is now: it has not moved since the scene was made.
    recorder_.start(player, engine::clock().nowSeconds(), frameSeconds_);
    engine::log("stackfall: recording the game to %s", path_.c_str());
    return true;
}

bool GameRecorder::finish() {
    if (finished_ || !started_) return false;
    finished_ = true;
    recorder_.stop();
    if (!saveReplayFile(recorder_.replay(), path_)) return false;
    engine::log("stackfall: recorded %ld frames and %zu touches to %s", recorder_.replay().frames,
                recorder_.replay().touches.size(), path_.c_str());
    return true;
}

} // namespace desktop
