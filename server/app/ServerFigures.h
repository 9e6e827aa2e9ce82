#pragma once
// The figures of the server's work below the front, gathered in one call for the operator's
// /metrics: how many writes each commit carried, how often a request waited for a database
// connection, how many requests the rate limits refused, by kind and by the bucket that
// refused, and how many spent replays this process dropped. A plain snapshot; every figure only ever grows while the server runs.

#include "server/limits/RateLimits.h"
#include "server/store/StoreCounters.h"

#include <cstdint>

namespace gameserver {

class Store;

struct ServerFigures {
    StoreCounters store;
    // Per kind in RateClass order (rateClassName() gives the label).
    RateLimits::Refusals rateLimitRefusals;
    // Replay bodies this process's sweep dropped (0 when it does not sweep).
    std::uint64_t replaysDropped = 0;
};

// The figures now; limits may be null (a server without rate limits counts none).
ServerFigures gatherFigures(const Store& store, const RateLimits* limits);

} // namespace gameserver
