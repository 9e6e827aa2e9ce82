/*
 * Turns the counters gathered in a ServerFigures into Prometheus text. writeServerFigures is the
 * way in: it appends to the MetricsText it is given, first the store's group commits and
 * connection waits, then the rate limit refusals, then the dropped replays. Nothing here keeps
 * state or resets a counter, so a scrape leaves the figures as it found them.
 */
#include "server/app/StoreMetrics.h"

#include "server/http/MetricsText.h"

#include <string>
#include <vector>

namespace gameserver {

namespace {

void writeStoreCounters(MetricsText& out, const StoreCounters& counters) {
    out.family("stackfall_commit_batch_writes", "histogram", "Writes carried by each group commit.");
    std::vector<double> bounds(StoreCounters::kBatchBounds.begin(), StoreCounters::kBatchBounds.end());
    // The histogram takes one count more than it has bounds, the last for values above the highest
    // bound, so a slot is added to the copied counts.
    std::vector<std::uint64_t> counts(counters.batchesBySize.begin(), counters.batchesBySize.end());
    counts.push_back(0); // the writer never takes more than the last bound at once
    // The sum is of writes, not of batches: batches of 1, 4 and 7 writes give 12 over 3 batches,
    // an average of 4.
    out.histogram("stackfall_commit_batch_writes", "", bounds, counts, static_cast<double>(counters.batchedWrites));
    out.family("stackfall_commit_batches_total", "counter", "Group commits of the store's writer.");
    out.sample("stackfall_commit_batches_total", "", static_cast<double>(counters.batches));
    out.family("stackfall_database_pool_waits_total", "counter",
               "Requests that found no idle database connection and waited for one.");
    out.sample("stackfall_database_pool_waits_total", "", static_cast<double>(counters.poolWaits));
    out.family("stackfall_database_pool_wait_seconds_total", "counter", "Time spent in those waits.");
    // Counted in microseconds but exposed in seconds, so 2500000 is written as 2.5.
    out.sample("stackfall_database_pool_wait_seconds_total", "", static_cast<double>(counters.poolWaitMicros) / 1e6);
}

void writeRateLimitRefusals(MetricsText& out, const RateLimits::Refusals& refusals) {
    out.family("stackfall_rate_limit_refusals_total", "counter",
               "Requests answered try-later by a rate limit, by kind and by the bucket that refused.");
    // Both buckets are written for a kind even at zero, so a series exists before its first
    // refusal.
    for (std::size_t i = 0; i < kRateClassCount; ++i) {
        const std::string kind = std::string("kind=\"") + rateClassName(static_cast<RateClass>(i)) + "\"";
        out.sample("stackfall_rate_limit_refusals_total", kind + ",bucket=\"address\"",
                   static_cast<double>(refusals.byAddress[i]));
        out.sample("stackfall_rate_limit_refusals_total", kind + ",bucket=\"device\"",
                   static_cast<double>(refusals.byDevice[i]));
    }
}

} // namespace

void writeServerFigures(MetricsText& out, const ServerFigures& figures) {
    writeStoreCounters(out, figures.store);
    writeRateLimitRefusals(out, figures.rateLimitRefusals);
    out.family("stackfall_replays_dropped_total", "counter",
               "Replay bodies dropped by this process's sweep once no longer needed.");
    out.sample("stackfall_replays_dropped_total", "", static_cast<double>(figures.replaysDropped));
}

} // namespace gameserver
