#pragma once
// Every change of the player's coins, written down where it happens: a skill bought, coins
// won in a game (coin cells, the doubling advert), a continue paid, the advert award. The
// coins may change in no other way; a check that reads the ledger beside the stored coins
// (the monkey's) finds any change that was not written down, and any skill owned without
// having been paid for once.
//
// One instance in the game state, made on first use, empty. It only grows while the process
// runs (a few entries per game). Main thread only.

#include <vector>

class CoinLedger {
public:
    enum class Reason { PURCHASE,
                        REWARD,
                        CONTINUE,
                        ADVERT_AWARD };
    struct Entry {
        Reason reason = Reason::REWARD;
        int before = 0;
        int after = 0;
        // The skill bought (PURCHASE), else 0.
        int skill = 0;
    };

    static CoinLedger* getInstance();

    // A change of the stored coins from `before` to `after`, for the reason.
    void record(Reason reason, int before, int after, int skill = 0);
    const std::vector<Entry>& entries() const { return entries_; }
    static const char* nameOf(Reason reason);

private:
    std::vector<Entry> entries_;
};
