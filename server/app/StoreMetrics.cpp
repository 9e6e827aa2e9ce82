#include "server/app/StoreMetrics.h"

#include "server/http/MetricsText.h"
#include "server/store/SqliteStore.h"

#include <vector>

namespace gameserver {

StoreCounters storeCounters(Store&, SqliteStore* sqlite) {
    StoreCounters counters;
    // The SQLite writer counts its commits; the sizes of its batches and the PostgreSQL pool's
    // waits come with the store's own counters.
    if (sqlite != nullptr) counters.batches = sqlite->commitBatches();
    return counters;
}

void writeStoreMetrics(MetricsText& out, const StoreCounters& counters) {
    out.family("stackfall_commit_batch_writes", "histogram", "Writes carried by each group commit.");
    std::vector<double> bounds(StoreCounters::kBatchBounds.begin(), StoreCounters::kBatchBounds.end());
    std::vector<std::uint64_t> counts(counters.batchesBySize.begin(), counters.batchesBySize.end());
    counts.push_back(0);
    out.histogram("stackfall_commit_batch_writes", "", bounds, counts, static_cast<double>(counters.batchedWrites));
    out.family("stackfall_commit_batches_total", "counter", "Group commits of the store's writer.");
    out.sample("stackfall_commit_batches_total", "", static_cast<double>(counters.batches));
    out.family("stackfall_database_pool_waits_total", "counter",
               "Requests that found no idle database connection and waited for one.");
    out.sample("stackfall_database_pool_waits_total", "", static_cast<double>(counters.poolWaits));
    out.family("stackfall_database_pool_wait_seconds_total", "counter", "Time spent in those waits.");
    out.sample("stackfall_database_pool_wait_seconds_total", "", static_cast<double>(counters.poolWaitMicros) / 1e6);
}

} // namespace gameserver
