/*
 * Joins the store's counters and the rate limits' refusals in one snapshot; replaysDropped stays 0
 * for the caller to fill.
 */
#include "server/app/ServerFigures.h"

#include "server/store/Store.h"

namespace gameserver {

ServerFigures gatherFigures(const Store& store, const RateLimits* limits) {
    ServerFigures figures;
    figures.store = store.counters();
    if (limits != nullptr) figures.rateLimitRefusals = limits->refusals();
    return figures;
}

} // namespace gameserver
