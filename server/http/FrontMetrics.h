#pragma once
// The front's figures for the operator: requests by action and HTTP status, their latency,
// open connections and the connections and requests refused by each limit. Counted from any
// thread; read as Prometheus text.

#include "server/http/MetricsText.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace gameserver {

// Why the front refused or closed a connection before its request was answered.
enum class Refusal { HeaderDeadline,
                     BodyDeadline,
                     HeaderSize,
                     BodySize,
                     ConnectionsPerAddress,
                     ConnectionsInAll,
                     Count };

class FrontMetrics {
public:
    // Upper bounds (seconds) of the latency buckets, first byte of a request to its answer ready.
    static constexpr std::array<double, 12> kLatencyBounds = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                              0.1, 0.25, 0.5, 1, 2.5, 10};

    void countRequest(const std::string& action, int status, double seconds);
    void countRefusal(Refusal reason) { refusals_[static_cast<std::size_t>(reason)].fetch_add(1); }
    void connectionOpened() { open_.fetch_add(1); }
    void connectionClosed() { open_.fetch_sub(1); }
    std::int64_t openConnections() const { return open_.load(); }
    std::uint64_t refusals(Refusal reason) const { return refusals_[static_cast<std::size_t>(reason)].load(); }

    // Appends every figure of the front.
    void write(MetricsText& out) const;

private:
    struct Latency {
        std::array<std::uint64_t, kLatencyBounds.size() + 1> counts{};
        double sum = 0;
    };
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, int>, std::uint64_t> requests_;
    std::map<std::string, Latency> latency_;
    std::atomic<std::int64_t> open_{0};
    std::array<std::atomic<std::uint64_t>, static_cast<std::size_t>(Refusal::Count)> refusals_{};
};

// The label value of a refusal reason: "header_deadline", "connections_per_address", ...
const char* refusalName(Refusal reason);

} // namespace gameserver
