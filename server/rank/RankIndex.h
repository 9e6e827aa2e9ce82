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

class RankIndex {
public:
    virtual ~RankIndex() = default;

    // Offers a player's best score on a board. The index keeps the better of the offer and
    // what it holds, so offers may arrive in any order and repeat. Boards outside
    // [1, kBoardCount] are ignored.
    virtual void offer(int board, int uid, std::int64_t score, std::int64_t stamp) = 0;

    // The player's rank and best score on the board.
    virtual RankStanding standingOf(int board, int uid) const = 0;

    // Up to count entries starting at the 0-based position first, best first.
    virtual std::vector<RankEntry> page(int board, std::int64_t first, int count) const = 0;

    // How many players have a score on the board.
    virtual std::int64_t size(int board) const = 0;

    // True when the boards can be read now (the operator's readiness check).
    virtual bool reachable() const = 0;
};

// Boards are the game's levels, 1 to kBoardCount.
inline constexpr int kBoardCount = 250;

} // namespace gameserver
