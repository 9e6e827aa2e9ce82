#pragma once
// The store's figures on the operator's /metrics: group-commit batch sizes and waits for a
// database connection.

#include "server/store/StoreCounters.h"

namespace gameserver {

class MetricsText;
class SqliteStore;
class Store;

// The figures the store keeps now.
StoreCounters storeCounters(Store& store, SqliteStore* sqlite);

void writeStoreMetrics(MetricsText& out, const StoreCounters& counters);

} // namespace gameserver
