#include "server/http/RequestLog.h"

#include "engine/base/Log.h"

#include <chrono>
#include <string>

namespace gameserver {

namespace {

struct RequestRecord {
    std::chrono::steady_clock::time_point start;
    std::string action = "-";
    int code = -1;
};

thread_local RequestRecord current;

} // namespace

void beginRequestLog() {
    current.start = std::chrono::steady_clock::now();
    current.action = "-";
    current.code = -1;
}

void noteRequestAction(std::string_view action, ErrorCode code) {
    current.action.assign(action);
    current.code = static_cast<int>(code);
}

void writeRequestLog(std::string_view method, int httpStatus) {
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - current.start)
            .count();
    std::string method_(method.substr(0, 8));
    if (current.code >= 0)
        engine::log("request %s %s status %d errcode %d %.3f ms", method_.c_str(),
                    current.action.c_str(), httpStatus, current.code, ms);
    else
        engine::log("request %s %s status %d %.3f ms", method_.c_str(), current.action.c_str(),
                    httpStatus, ms);
}

} // namespace gameserver
