/*
 * Passes the rules' questions and events on to whatever is registered, and decides what happens
 * when nothing is. Effects are dropped without a listener, while stage and player look-ups go to
 * the default objects built here.
 */
#include "manager/RulesOutlet.h"

#include "manager/GameState.h"

#include "manager/RulesDefaults.h"

#include "engine/base/Log.h"

RulesOutlet* RulesOutlet::getInstance() {
    return GameState::get().getOrMake<RulesOutlet>(
        GameSlot::RULES_OUTLET, [] { return std::unique_ptr<RulesOutlet>(new RulesOutlet()); });
}

// Assigns over the same object, so pointers from getInstance stay valid, and the visible height
// returns to 960.
void RulesOutlet::reset() { *this = RulesOutlet(); }

float RulesOutlet::getVisibleHeight() const {
    return visibleHeightSource_ ? visibleHeightSource_() : visibleHeight_;
}

const IRulesStageTable& RulesOutlet::stageTable() const {
    // Built on first use and kept for the process, so the returned reference never dangles.
    static const GameDataStageTable shipped;
    return stageTable_ != nullptr ? *stageTable_ : shipped;
}

IRulesPlayerData& RulesOutlet::playerData() const {
    static UserDataPlayerRecord stored;
    return playerData_ != nullptr ? *playerData_ : stored;
}

bool RulesOutlet::findStage(int level, StageSettings& out) const {
    if (!stageTable().findStage(level, out)) {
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

// The target is chosen anew on each call, so a newly registered record takes effect at once.
int RulesOutlet::getUserCoin() const { return playerData().getUserCoin(); }

void RulesOutlet::setUserCoin(int coins) const { playerData().setUserCoin(coins); }

void RulesOutlet::recordUserMaxIntegral(int score) const {
    playerData().recordUserMaxIntegral(score);
}

bool RulesOutlet::isGuideUseSkill() const { return playerData().isGuideUseSkill(); }
