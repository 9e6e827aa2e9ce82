#include "autoplay/MonkeyPlayer.h"

#include "autoplay/GameSession.h"
#include "autoplay/Replay.h"
#include "manager/UserDataManager.h"
#include "scene/EnergyBar.h"
#include "scene/GameLayer.h"
#include "scene/GameScene.h"
#include "scene/GameSkillLayer.h"
#include "tavosns/SNSManager.h"
#include "tavosns/User.h"

#include <algorithm>

namespace {

// Enough for a continue or an advert-free skill purchase, not for every skill.
constexpr int kReturningCoins = 700;
constexpr int kReturningBestScore = 4000;
// Big Bang, the dearest in energy: the bar passes its cost latest in a game.
constexpr int kReturningSkill = 8;
// The most energy one chain gives.
constexpr int kChainEnergy = 20;
constexpr const char* kGuestName = "Regular";

} // namespace

void storeMonkeyPlayer(MonkeyPlayer player) {
    if (player == MonkeyPlayer::NEW) return;
    // The first entry is behind this player: the welcome screen keeps the record as it is.
    UserDataManager::getInstance()->getIsFirstEnter();
    ReplayPlayerSetup setup;
    setup.coins = kReturningCoins;
    // The board regular has no best yet: its first game's score is one, sent to the game
    // server, and from then on the world rank board lists the player.
    setup.bestScore = player == MonkeyPlayer::BOARD_REGULAR ? 0 : kReturningBestScore;
    setup.skill = kReturningSkill;
    setup.shootGuidePending = false;
    setup.skillGuidePending = true;
    GameSession::writePlayerRecord(setup);
}

void nameMonkeyGuest(MonkeyPlayer player) {
    if (player != MonkeyPlayer::BOARD_REGULAR) return;
    CSNSManager* sns = CSNSManager::GetInstance();
    CUser* self = sns->GetMySelf();
    if (self == nullptr || !self->name.empty()) return;
    self->initTAVOData(kGuestName);
    sns->OnSaveUserCacheData();
}

void LossEnergy::beforeFrame() {
    if (!active_) return;
    GameScene* game = GameScene::getCurrent();
    GameLayer* layer = game != nullptr ? game->getGameLayer() : nullptr;
    const bool lost = layer != nullptr && layer->isGameOver();
    const bool justLost = lost && !wasLost_;
    wasLost_ = lost;
    if (!justLost || !UserDataManager::getInstance()->isGuideUseSkill() || game->getSkillLayer() == nullptr) return;
    EnergyBar* bar = game->getSkillLayer()->getEnergyBar();
    if (bar == nullptr || bar->getFull()) return;
    bar->setAimIntegral(std::max(bar->getAimIntegral(), bar->getCostEnergy() + kChainEnergy));
}
