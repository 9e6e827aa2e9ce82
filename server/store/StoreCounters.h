#pragma once
// Figures of the store's work, for the operator's view: how many writes each commit carried
// (the writer gathers concurrent writes into one commit) and how often a request waited for a
// database connection. Plain values, read as a snapshot; they only ever grow.

#include <array>
#include <cstddef>
#include <cstdint>

namespace gameserver {

struct StoreCounters {
    // Upper bounds of the batch-size buckets: a batch of n writes counts in the first bucket
    // whose bound is at least n. The writer never takes more than the last bound at once.
    static constexpr std::array<std::uint64_t, 11> kBatchBounds = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024};
    std::array<std::uint64_t, kBatchBounds.size()> batchesBySize{}; // per bucket, not cumulative
    std::uint64_t batches = 0;                                      // commits of the writer
    std::uint64_t batchedWrites = 0;                                // writes they carried

    std::uint64_t poolWaits = 0;      // leases that found no idle database connection
    std::uint64_t poolWaitMicros = 0; // time spent in those waits

    // Counts one committed batch of that many writes.
    void countBatch(std::size_t writes) {
        ++batches;
        batchedWrites += writes;
        for (std::size_t i = 0; i < kBatchBounds.size(); ++i) {
            if (writes <= kBatchBounds[i]) {
                ++batchesBySize[i];
                return;
            }
        }
        ++batchesBySize.back();
    }
};

} // namespace gameserver
