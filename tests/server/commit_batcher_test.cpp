// The batching under both stores' writers, with a commit of the test's own: a caller goes on
// only after its batch's commit has returned, a batch that does not commit is not counted, and no batch is larger than its bound however many writers take them.

#include "server/store/CommitBatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

using gameserver::CommitBatcher;

namespace {

struct Piece {
    int value = 0;
    bool poisoned = false; // its batch does not commit
    bool written = false;  // what the commit answered
    int batch = 0;         // the batch that carried it
};

// Submits `perThread` pieces from each of `threads` threads and hands each piece, once its
// submit returned, to `check`.
template <typename Check>
void submitFromThreads(CommitBatcher<Piece>& batcher, int threads, int perThread, Check check) {
    std::vector<std::thread> callers;
    for (int t = 0; t < threads; ++t) {
        callers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                Piece piece;
                piece.value = t * 1000 + i;
                piece.poisoned = i % 9 == 4;
                EXPECT_TRUE(batcher.submit(piece));
                check(piece);
            }
        });
    }
    for (std::thread& caller : callers) caller.join();
}

} // namespace

TEST(CommitBatcherTest, CallersGoOnOnlyAfterTheirCommitReturnedAndOnlyCommittedBatchesCount) {
    std::atomic<int> batchesBegun{0}, batchesReturned{0};
    std::atomic<long> committedPieces{0}, piecesSeen{0};
    {
        CommitBatcher<Piece> batcher(1, 64, [&](const std::vector<Piece*>& batch) {
            const int number = ++batchesBegun;
            const bool commits = std::none_of(batch.begin(), batch.end(), [](Piece* p) { return p->poisoned; });
            for (Piece* piece : batch) {
                piece->written = commits;
                piece->batch = number;
            }
            piecesSeen += static_cast<long>(batch.size());
            if (commits) committedPieces += static_cast<long>(batch.size());
            // Work after the answers are written: a caller let go before the commit returns
            // would see its batch not yet returned.
            std::this_thread::yield();
            batchesReturned = number;
            return commits;
        });
        std::atomic<int> early{0};
        submitFromThreads(batcher, 12, 60, [&](const Piece& piece) {
            if (piece.batch == 0 || batchesReturned.load() < piece.batch) ++early;
        });
        EXPECT_EQ(early.load(), 0) << "a caller went on before its batch's commit returned";
        EXPECT_EQ(piecesSeen.load(), 12 * 60);
        const gameserver::StoreCounters counters = batcher.counters();
        EXPECT_EQ(counters.batchedWrites, static_cast<std::uint64_t>(committedPieces.load()))
            << "only committed batches count";
        EXPECT_LT(counters.batches, static_cast<std::uint64_t>(batchesBegun.load()));
    }
}

TEST(CommitBatcherTest, SeveralWritersKeepEveryBatchWithinItsBound) {
    constexpr std::size_t kBound = 5;
    std::atomic<std::size_t> largest{0};
    std::atomic<long> pieces{0};
    CommitBatcher<Piece> batcher(3, kBound, [&](const std::vector<Piece*>& batch) {
        std::size_t seen = largest.load();
        while (batch.size() > seen && !largest.compare_exchange_weak(seen, batch.size())) {
        }
        pieces += static_cast<long>(batch.size());
        for (Piece* piece : batch) piece->written = true;
        return true;
    });
    std::atomic<int> unanswered{0};
    submitFromThreads(batcher, 16, 40, [&](const Piece& piece) {
        if (!piece.written) ++unanswered;
    });
    EXPECT_EQ(unanswered.load(), 0);
    EXPECT_EQ(pieces.load(), 16 * 40);
    EXPECT_LE(largest.load(), kBound);
    EXPECT_EQ(batcher.counters().batchedWrites, 16u * 40u);
}
