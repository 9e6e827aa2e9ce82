#pragma once
// The rank index kept in the server's memory: per board a balanced search tree whose nodes
// know the size of their subtree (an order-statistics tree), so a rank and the start of a
// page are found in logarithmic time. About 110 bytes per ranked score.

#include "server/rank/RankIndex.h"

#include <array>
#include <memory>

namespace gameserver {

class OrderStatisticsRankIndex : public RankIndex {
public:
    OrderStatisticsRankIndex();
    ~OrderStatisticsRankIndex() override;
    OrderStatisticsRankIndex(const OrderStatisticsRankIndex&) = delete;
    OrderStatisticsRankIndex& operator=(const OrderStatisticsRankIndex&) = delete;

    bool offer(int board, int uid, std::int64_t score, std::int64_t stamp) override;
    std::optional<RankStanding> standingOf(int board, int uid) const override;
    std::optional<RankPage> page(int board, std::int64_t first, int count) const override;
    bool reachable() const override;
    // How many players have a score on the board.
    std::int64_t size(int board) const;

private:
    class Board;
    const Board* boardAt(int board) const;
    std::array<std::unique_ptr<Board>, kBoardCount> boards_;
};

} // namespace gameserver
