#include "manager/ScoreManager.h"

#include "manager/CoinLedger.h"
#include "data/Constant.h"
#include "manager/RulesOutlet.h"
#include "manager/GameState.h"
#include "platform/Base64.h"

#include <algorithm>
#include <memory>

namespace {

// Combos in a row before one shows and fills the energy bar.
constexpr int kComboShown = 3;
// Most energy a single combo adds.
constexpr int kMostEnergyPerCombo = 20;
// Energy factor while the skill guide is still to be shown.
constexpr int kGuideEnergyFactor = 5;
// Seconds without a combo after which the combo counter drops back to 0.
constexpr float kComboLapse = 2.0f;

} // namespace

ScoreManager::ScoreManager()
    : coinTotal(RulesOutlet::getInstance()->getUserCoin()),
      baseIntegral(Constant::BASE_SCORE_DEFAULT) {}

ScoreManager* ScoreManager::getInstance() {
    return GameState::get().getOrMake<ScoreManager>(GameSlot::SCORE, [] { return std::unique_ptr<ScoreManager>(new ScoreManager()); });
}

void ScoreManager::destory() { GameState::get().reset(GameSlot::SCORE); }

void ScoreManager::addScore(int n) {
    const int score = getScore() + n;
    scoreText = encodeInt2String(score);
    RulesOutlet::getInstance()->recordUserMaxIntegral(score);
}

int ScoreManager::getScore() const { return decodeString2Int(scoreText, 0); }

void ScoreManager::resetBaseIntegral() { baseIntegral = Constant::BASE_SCORE_DEFAULT; }

void ScoreManager::doublingBaseIntegral() { baseIntegral += Constant::BASE_SCORE_SPEED_DEFAULT; }

void ScoreManager::addCombo(bool isSkill) {
    combo += 1;
    comboIntervalTime = 0.0f;
    if (combo < kComboShown) return;

    RulesOutlet* outlet = RulesOutlet::getInstance();
    if (IRulesSkillBar* skillBar = outlet->getSkillBar()) skillBar->addComboEffect(combo);
    // Skills never fill the energy bar.
    if (isSkill) return;

    const int factor = outlet->isGuideUseSkill() ? kGuideEnergyFactor : 1;
    if (IRulesEnergyBar* energyBar = outlet->getEnergyBar()) {
        const int gain = std::min(combo * factor, kMostEnergyPerCombo);
        energyBar->setAimIntegral(energyBar->getAimIntegral() + gain);
    }
}

void ScoreManager::addComboIntervalTime(float dt) {
    comboIntervalTime += dt;
    if (comboIntervalTime > kComboLapse) resetCombo();
}

void ScoreManager::addCoin(int n) {
    RulesOutlet* outlet = RulesOutlet::getInstance();
    const int stored = outlet->getUserCoin();
    currGameGainCoin += n;
    coinTotal = stored + n;
    outlet->setUserCoin(stored + n);
    CoinLedger::getInstance()->record(CoinLedger::Reason::REWARD, stored, stored + n);
}

int ScoreManager::getCoin() const { return RulesOutlet::getInstance()->getUserCoin(); }
