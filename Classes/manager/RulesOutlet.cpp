#include "manager/RulesOutlet.h"

#include "engine/core/Log.h"

RulesOutlet* RulesOutlet::getInstance() {
    static RulesOutlet instance;
    return &instance;
}

void RulesOutlet::reset() { *this = RulesOutlet(); }

int RulesOutlet::getSceneType() const {
    return sceneTypeSource_ ? sceneTypeSource_() : sceneType_;
}

float RulesOutlet::getVisibleHeight() const {
    return visibleHeightSource_ ? visibleHeightSource_() : visibleHeight_;
}

bool RulesOutlet::findStage(int level, StageSettings& out) const {
    if (stageTable_ == nullptr) {
        engine::log("rules: no stage table for level %d", level);
        return false;
    }
    if (!stageTable_->findStage(level, out)) {
        engine::log("rules: no stage at or below level %d", level);
        return false;
    }
    return true;
}

void RulesOutlet::playAudioEffect(int id) const {
    if (effects_ != nullptr) effects_->playAudioEffect(id);
}

void RulesOutlet::playGridAnimation(const char* name, const engine::Vec2& centre, int z) const {
    if (effects_ != nullptr) effects_->playGridAnimation(name, centre, z);
}

int RulesOutlet::getUserCoin() const {
    if (playerData_ == nullptr) {
        engine::log("rules: no player data, coins read as 0");
        return 0;
    }
    return playerData_->getUserCoin();
}

void RulesOutlet::setUserCoin(int coins) const {
    if (playerData_ == nullptr) {
        engine::log("rules: no player data, coins %d not stored", coins);
        return;
    }
    playerData_->setUserCoin(coins);
}

void RulesOutlet::recordUserMaxIntegral(int score) const {
    if (playerData_ != nullptr) playerData_->recordUserMaxIntegral(score);
}

bool RulesOutlet::isGuideUseSkill() const {
    return playerData_ != nullptr && playerData_->isGuideUseSkill();
}
