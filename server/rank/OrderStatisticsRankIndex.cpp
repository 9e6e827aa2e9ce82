#include "server/rank/OrderStatisticsRankIndex.h"

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <mutex>
#include <shared_mutex>
#include <tuple>
#include <unordered_map>

namespace gameserver {

namespace {

// Tree order: best first. The score is negated so that the natural ascending order of the
// key is the board's order; the uid makes every key unique.
struct Key {
    std::int64_t negatedScore;
    std::int64_t stamp;
    int uid;
    bool operator<(const Key& other) const {
        return std::tie(negatedScore, stamp, uid) <
               std::tie(other.negatedScore, other.stamp, other.uid);
    }
};

using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                              __gnu_pbds::tree_order_statistics_node_update>;

} // namespace

// Invariant: tree_ holds exactly the keys that are values in keys_, one per player.
class OrderStatisticsRankIndex::Board {
public:
    void offer(int uid, std::int64_t score, std::int64_t stamp) {
        Key key{-score, stamp, uid};
        std::unique_lock lock(mutex_);
        auto [held, isNew] = keys_.try_emplace(uid, key);
        if (!isNew) {
            // A smaller key is better: against a held {-500, 20, uid}, an offer of 500 at stamp 10
            // replaces it and one at stamp 30 is dropped.
            if (!(key < held->second)) return; // what is held is as good or better
            // The old key must leave the tree before the map entry is overwritten, since that
            // entry is what locates it.
            tree_.erase(held->second);
            held->second = key;
        }
        tree_.insert(key);
    }

    RankStanding standingOf(int uid) const {
        std::shared_lock lock(mutex_);
        auto held = keys_.find(uid);
        if (held == keys_.end()) return {};
        // order_of_key counts the keys before this one: with one better key it gives 1, so the
        // rank is 2. Keys are unique, so equal scores still get different ranks.
        return {static_cast<std::int64_t>(tree_.order_of_key(held->second)) + 1,
                -held->second.negatedScore};
    }

    std::vector<RankEntry> page(std::int64_t first, int count) const {
        std::vector<RankEntry> entries;
        std::shared_lock lock(mutex_);
        // The size is read under the same lock as the walk, so the start position cannot go stale
        // in between.
        if (first < 0 || count <= 0 || first >= static_cast<std::int64_t>(tree_.size()))
            return entries;
        entries.reserve(static_cast<std::size_t>(count));
        for (auto at = tree_.find_by_order(static_cast<std::size_t>(first));
             at != tree_.end() && static_cast<int>(entries.size()) < count; ++at)
            entries.push_back({at->uid, -at->negatedScore});
        return entries;
    }

    std::int64_t size() const {
        std::shared_lock lock(mutex_);
        return static_cast<std::int64_t>(tree_.size());
    }

private:
    // Mutable so that the const queries can lock it.
    mutable std::shared_mutex mutex_;
    Tree tree_;
    std::unordered_map<int, Key> keys_;
};

OrderStatisticsRankIndex::OrderStatisticsRankIndex() {
    // All boards are created up front and the pointers stay fixed until destruction, so boardAt
    // can read them without a lock.
    for (auto& board : boards_)
        board = std::make_unique<Board>();
}

// Defined here because destroying the boards needs the complete Board type.
OrderStatisticsRankIndex::~OrderStatisticsRankIndex() = default;

const OrderStatisticsRankIndex::Board* OrderStatisticsRankIndex::boardAt(int board) const {
    // Boards count from 1 and the array from 0: board 1 is element 0, and board kBoardCount is the
    // last.
    if (board < 1 || board > kBoardCount) return nullptr;
    return boards_[static_cast<std::size_t>(board - 1)].get();
}

bool OrderStatisticsRankIndex::offer(int board, int uid, std::int64_t score, std::int64_t stamp) {
    if (board < 1 || board > kBoardCount) return true;
    boards_[static_cast<std::size_t>(board - 1)]->offer(uid, score, stamp);
    return true;
}

std::optional<RankStanding> OrderStatisticsRankIndex::standingOf(int board, int uid) const {
    const Board* held = boardAt(board);
    return held ? held->standingOf(uid) : RankStanding{};
}

std::optional<RankPage> OrderStatisticsRankIndex::page(int board, std::int64_t first, int count) const {
    const Board* held = boardAt(board);
    if (!held) return RankPage{};
    // The slice and the size under one look of the board would need one lock; two reads are
    // enough here, as between two requests.
    return RankPage{held->page(first, count), held->size()};
}

std::int64_t OrderStatisticsRankIndex::size(int board) const {
    const Board* held = boardAt(board);
    return held ? held->size() : 0;
}

} // namespace gameserver

namespace gameserver {

// The boards are in this process: reachable while it runs.
bool OrderStatisticsRankIndex::reachable() const {
    return true;
}

} // namespace gameserver
