#pragma once
// The order of the world rank boards: one board per game level, holding each player's best
// score there. Higher scores rank first; of two equal scores the one reached earlier (the
// smaller stamp) ranks first. The index answers a player's rank and a page of the board
// without scanning, and is rebuilt from the store when the server starts; the store stays
// the record of truth. Safe to use from any thread.
//
// This is the seam for a shared rank service when several server processes serve the same
// players: an implementation keeps the same contract over, say, a sorted set.

#include <cstdint>
#include <optional>
#include <vector>

namespace gameserver {

// A player's place on a board: rank from 1 and the best score; rank 0 when the player has no
// score there.
struct RankStanding {
    std::int64_t rank = 0;
    std::int64_t score = 0;
};

struct RankEntry {
    int uid = 0;
    std::int64_t score = 0;
};

// A slice of a board and how many players the whole board holds.
struct RankPage {
    std::vector<RankEntry> entries;
    std::int64_t total = 0;
};

class RankIndex {
public:
    virtual ~RankIndex() = default;

    // Offers a player's best score on a board. The index keeps the better of the offer and
    // what it holds, so offers may arrive in any order and repeat. Boards outside
    // [1, kBoardCount] are ignored. False when the index could not be reached.
    virtual bool offer(int board, int uid, std::int64_t score, std::int64_t stamp) = 0;

    // The offer, then the player's standing after it: one step, so a shared index answers an
    // upload in one round trip. Nothing when the index cannot answer (it may still have taken
    // the offer, which is harmless: offers repeat).
    virtual std::optional<RankStanding> offerAndStanding(int board, int uid, std::int64_t score,
                                                         std::int64_t stamp) {
        if (!offer(board, uid, score, stamp)) return std::nullopt;
        return standingOf(board, uid);
    }

    // The player's rank and best score on the board; nothing when the index cannot answer
    // (never a made-up rank 0).
    virtual std::optional<RankStanding> standingOf(int board, int uid) const = 0;

    // True when the boards can be read now (the operator's readiness check).
    virtual bool reachable() const = 0;

    // Up to count entries starting at the 0-based position first, best first, and the size
    // of the board; nothing when the index cannot answer.
    virtual std::optional<RankPage> page(int board, std::int64_t first, int count) const = 0;
};

// Boards are the game's levels, 1 to kBoardCount.
inline constexpr int kBoardCount = 250;

} // namespace gameserver
