#pragma once
// The figures of the work below the front on the operator's /metrics: group-commit batch
// sizes, waits for a database connection, the requests the rate limits refused and the spent
// replays dropped.

#include "server/app/ServerFigures.h"

namespace gameserver {

class MetricsText;

void writeServerFigures(MetricsText& out, const ServerFigures& figures);

} // namespace gameserver
