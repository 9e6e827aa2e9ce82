#include "GameRecorder.h"

#include "autoplay/GameSession.h"
#include "data/Constant.h"
#include "data/SkillBaseData.h"
#include "manager/UserDataManager.h"
#include "scene/GameScene.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/EventListener.h"

namespace desktop {

GameRecorder::~GameRecorder() { finish(); }

bool GameRecorder::beforeFrame() {
    if (started_) {
        if (recorder_.isRecording() && GameSession::isLost()) finish();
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
