/*
 * Answers the operator's three paths from the metrics and the hooks in the AdminView, keeping no
 * state of its own. The method is checked before the path, so anything but GET gets 405 even on an
 * unknown path.
 */
#include "server/http/AdminRoutes.h"

#include "server/http/FrontMetrics.h"
#include "server/http/MetricsText.h"

namespace gameserver {

namespace {

FrontAnswer textAnswer(int status, std::string body, const char* type = "text/plain; charset=utf-8") {
    FrontAnswer answer;
    answer.status = status;
    answer.contentType = type;
    answer.body = std::move(body);
    return answer;
}

} // namespace

FrontAnswer answerAdminRequest(const FrontRequest& request, const AdminView& view, const FrontMetrics& metrics) {
    // Without a '?' find gives npos and the whole target is kept; "/metrics?x=1" becomes
    // "/metrics".
    const std::string path = request.target.substr(0, request.target.find('?'));
    if (request.method != "GET") return textAnswer(405, "only GET\n");
    if (path == "/healthz") return textAnswer(200, "ok\n");
    if (path == "/readyz") {
        // A view without a ready hook counts as ready.
        const bool ready = !view.ready || view.ready();
        return ready ? textAnswer(200, "ready\n") : textAnswer(503, "the database or the rank boards do not answer\n");
    }
    if (path == "/metrics") {
        MetricsText text;
        metrics.write(text);
        if (view.moreFigures) view.moreFigures(text);
        return textAnswer(200, text.text(), "text/plain; version=0.0.4; charset=utf-8");
    }
    return textAnswer(404, "not here\n");
}

} // namespace gameserver
