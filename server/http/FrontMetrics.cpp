/*
 * Collects the front's figures and writes them out as text. Requests and latencies live in maps
 * under mutex_, while open connections and refusals are atomics, so counting those takes no lock.
 * A scrape therefore sees the two maps at one moment, but the atomics slightly later.
 */
#include "server/http/FrontMetrics.h"

#include <algorithm>

namespace gameserver {

const char* refusalName(Refusal reason) {
    switch (reason) {
    case Refusal::HeaderDeadline: return "header_deadline";
    case Refusal::BodyDeadline: return "body_deadline";
    case Refusal::HeaderSize: return "header_size";
    case Refusal::BodySize: return "body_size";
    case Refusal::ConnectionsPerAddress: return "connections_per_address";
    case Refusal::ConnectionsInAll: return "connections_in_all";
    case Refusal::Count: break;
    }
    return "unknown";
}

void FrontMetrics::countRequest(const std::string& action, int status, double seconds) {
    // Finds the first bound not below the time, so a bound belongs to its own bucket: 0.003 and
    // 0.005 both land in index 2. A time of 11 passes all 12 bounds and lands in index 12, the
    // extra slot counts has for it.
    const std::size_t bucket = static_cast<std::size_t>(
        std::lower_bound(kLatencyBounds.begin(), kLatencyBounds.end(), seconds) - kLatencyBounds.begin());
    std::lock_guard lock(mutex_);
    ++requests_[{action, status}];
    Latency& latency = latency_[action];
    ++latency.counts[bucket];
    latency.sum += seconds;
}

void FrontMetrics::write(MetricsText& out) const {
    {
        // Held over both maps, so a request appears in the total and in the histogram or in
        // neither.
        std::lock_guard lock(mutex_);
        out.family("stackfall_requests_total", "counter", "Requests answered, by action and HTTP status.");
        for (const auto& [key, count] : requests_)
            out.sample("stackfall_requests_total",
                       "action=\"" + key.first + "\",status=\"" + std::to_string(key.second) + "\"",
                       static_cast<double>(count));
        out.family("stackfall_request_seconds", "histogram",
                   "From a request's first byte to its answer ready to send, by action.");
        for (const auto& [action, latency] : latency_)
            out.histogram("stackfall_request_seconds", "action=\"" + action + "\"", kLatencyBounds, latency.counts,
                          latency.sum);
    }
    out.family("stackfall_open_connections", "gauge", "Client connections open now.");
    out.sample("stackfall_open_connections", "", static_cast<double>(open_.load()));
    out.family("stackfall_refusals_total", "counter", "Connections refused or closed by a limit, by limit.");
    // refusals_ has Refusal::Count entries, so Count itself is not written and a reason with no
    // refusals shows as 0.
    for (std::size_t i = 0; i < refusals_.size(); ++i)
        out.sample("stackfall_refusals_total", std::string("limit=\"") + refusalName(static_cast<Refusal>(i)) + "\"",
                   static_cast<double>(refusals_[i].load()));
}

} // namespace gameserver
