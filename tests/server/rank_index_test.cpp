// The in-memory rank index: order, ties, offers in any order, pages, and agreement with a
// plain sort on random data.

#include "server/rank/OrderStatisticsRankIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <tuple>

using gameserver::OrderStatisticsRankIndex;

// The arguments of an offer are board, uid, score and stamp. On board 1 the 700 leads, and the two
// scores of 500 are told apart by stamp 2 coming before stamp 3, not by uid or by the order of the
// calls.
TEST(RankIndexTest, HigherFirstAndEqualScoresByEarlierStamp) {
    OrderStatisticsRankIndex index;
    index.offer(1, 10, 500, 3);
    index.offer(1, 11, 700, 5);
    index.offer(1, 12, 500, 2); // same score as uid 10, reached earlier
    EXPECT_EQ(index.standingOf(1, 11)->rank, 1);
    EXPECT_EQ(index.standingOf(1, 12)->rank, 2);
    EXPECT_EQ(index.standingOf(1, 10)->rank, 3);
    EXPECT_EQ(index.standingOf(1, 10)->score, 500);
    // The result is dereferenced for an unknown uid too, so a player with no score has to come
    // back as rank 0 and not as an empty result.
    EXPECT_EQ(index.standingOf(1, 99)->rank, 0) << "no score, no rank";
    EXPECT_EQ(index.standingOf(2, 11)->rank, 0) << "boards are separate";
    EXPECT_EQ(index.size(1), 3);
}

TEST(RankIndexTest, KeepsTheBetterOfrepeatedOffersWhateverTheirOrder) {
    OrderStatisticsRankIndex forward, backward;
    forward.offer(1, 7, 100, 1);
    forward.offer(1, 7, 300, 2);
    backward.offer(1, 7, 300, 2);
    // The worse score arrives last here and must not replace the 300 already held.
    backward.offer(1, 7, 100, 1);
    backward.offer(1, 7, 300, 9); // the same score again later keeps the earlier stamp
    for (auto* index : {&forward, &backward}) {
        EXPECT_EQ(index->size(1), 1);
        EXPECT_EQ(index->standingOf(1, 7)->score, 300);
    }
    // Had the repeat at stamp 9 replaced stamp 2, uid 8 with stamp 5 would now rank first.
    backward.offer(1, 8, 300, 5);
    EXPECT_EQ(backward.standingOf(1, 7)->rank, 1) << "uid 7 reached 300 at stamp 2, before 8";
}

TEST(RankIndexTest, PagesAndBoardsOutOfRange) {
    OrderStatisticsRankIndex index;
    // Scores rise with the uid, so the uid at rank r is 121 - r. Ranks 1 to 50 are uids 120 to 71,
    // and the page from offset 100 holds ranks 101 to 120, uids 20 to 1.
    for (int uid = 1; uid <= 120; ++uid)
        index.offer(3, uid, uid * 10, uid);
    auto first = index.page(3, 0, 50)->entries;
    ASSERT_EQ(first.size(), 50u);
    EXPECT_EQ(first.front().uid, 120);
    EXPECT_EQ(first.back().uid, 71);
    auto last = index.page(3, 100, 50)->entries;
    ASSERT_EQ(last.size(), 20u);
    EXPECT_EQ(last.back().uid, 1);
    // Offsets count from 0, so 120 is the first one past the end.
    EXPECT_TRUE(index.page(3, 120, 50)->entries.empty());
    EXPECT_TRUE(index.page(3, -1, 50)->entries.empty());
    // Boards run from 1 to kBoardCount. An offer just outside either end is dropped, and reading
    // such a board gives size 0 or rank 0.
    index.offer(0, 1, 5, 1);
    index.offer(gameserver::kBoardCount + 1, 1, 5, 1);
    EXPECT_EQ(index.size(0), 0);
    EXPECT_EQ(index.standingOf(gameserver::kBoardCount + 1, 1)->rank, 0);
}

TEST(RankIndexTest, AgreesWithAPlainSortOnRandomOffers) {
    OrderStatisticsRankIndex index;
    std::map<int, std::pair<long long, long long>> best; // uid -> (score, stamp)
    std::mt19937 random(42);
    for (long long stamp = 1; stamp <= 5000; ++stamp) {
        int uid = static_cast<int>(random() % 400);
        long long score = static_cast<long long>(random() % 50); // many ties
        index.offer(1, uid, score, stamp);
        auto held = best.find(uid);
        // The strict comparison keeps the stamp at which a score was first reached, the same rule
        // the index follows for ties.
        if (held == best.end() || score > held->second.first) best[uid] = {score, stamp};
    }
    // Negating the score lets a plain ascending sort put the highest first, then the earliest
    // stamp. Each stamp is used for one offer only, so the uid never decides.
    std::vector<std::tuple<long long, long long, int>> sorted;
    for (auto& [uid, value] : best)
        sorted.emplace_back(-value.first, value.second, uid);
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(index.size(1), static_cast<long long>(sorted.size()));
    auto all = index.page(1, 0, static_cast<int>(sorted.size()))->entries;
    // Checks both directions at each place: the page gives the uid at a position, and standingOf
    // gives that uid's rank, which counts from 1.
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        int uid = std::get<2>(sorted[i]);
        ASSERT_EQ(all[i].uid, uid) << "position " << i;
        ASSERT_EQ(index.standingOf(1, uid)->rank, static_cast<long long>(i + 1));
    }
}
