/*
 * Keeps coin changes in the order they are recorded, as a list that is only appended to, in one
 * instance held by the game state.
 */
#include "manager/CoinLedger.h"

#include "manager/GameState.h"

#include <memory>

CoinLedger* CoinLedger::getInstance() {
    return GameState::get().getOrMake<CoinLedger>(GameSlot::COIN_LEDGER, [] { return std::make_unique<CoinLedger>(); });
}

void CoinLedger::record(Reason reason, int before, int after, int skill) {
    entries_.push_back(Entry{reason, before, after, skill});
}

const char* CoinLedger::nameOf(Reason reason) {
    switch (reason) {
    case Reason::PURCHASE: return "purchase";
    case Reason::REWARD: return "reward";
    case Reason::CONTINUE: return "continue";
    case Reason::ADVERT_AWARD: return "advert award";
    }
    // Reached only by a value outside the declared reasons.
    return "?";
}
