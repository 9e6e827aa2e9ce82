#pragma once
// The operator's listener: GET /healthz (the process serves), GET /readyz (the database and
// the rank boards answer: 200, else 503) and GET /metrics (every figure, Prometheus text).

#include "server/http/GameRoutes.h"
#include "server/http/HttpFront.h"

namespace gameserver {

FrontAnswer answerAdminRequest(const FrontRequest& request, const AdminView& view, const FrontMetrics& metrics);

} // namespace gameserver
