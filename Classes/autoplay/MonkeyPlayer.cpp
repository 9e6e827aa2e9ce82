#include "autoplay/MonkeyPlayer.h"

#include "autoplay/GameSession.h"
#include "autoplay/Replay.h"
#include "manager/UserDataManager.h"

namespace {

// Enough for a continue or an advert-free skill purchase, not for every skill.
constexpr int kReturningCoins = 700;
constexpr int kReturningBestScore = 4000;
// Big Bang, the dearest in energy: the bar passes its cost latest in a game.
constexpr int kReturningSkill = 8;

} // namespace

void storeMonkeyPlayer(MonkeyPlayer player) {
    if (player != MonkeyPlayer::RETURNING) return;
    // The first entry is behind this player: the welcome screen keeps the record as it is.
    UserDataManager::getInstance()->getIsFirstEnter();
    ReplayPlayerSetup setup;
    setup.coins = kReturningCoins;
    setup.bestScore = kReturningBestScore;
    setup.skill = kReturningSkill;
    setup.shootGuidePending = false;
    setup.skillGuidePending = true;
    GameSession::writePlayerRecord(setup);
}
