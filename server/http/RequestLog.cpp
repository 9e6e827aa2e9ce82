/*
 * Assembles each request's log line in a thread-local record, so requests on different threads
 * need no lock and cannot mix their fields. beginRequestLog resets the record, noteRequestAction
 * fills it in, and writeRequestLog prints it and marks it written. That mark makes a following
 * writeMissingRequestLog print nothing.
 */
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
    bool begun = false;   // false for a request refused before routing (a body over the limit)
    bool written = false; // its line is in the log
};

thread_local RequestRecord current;

} // namespace

void beginRequestLog() {
    current.start = std::chrono::steady_clock::now();
    current.action = "-";
    current.code = -1;
    current.begun = true;
    current.written = false;
}

void noteRequestAction(std::string_view action, ErrorCode code) {
    current.action.assign(action);
    current.code = static_cast<int>(code);
}

void writeRequestLog(std::string_view method, int httpStatus) {
    std::string methodText(method.substr(0, 8));
    // Without a begun record the start time and action would be left over from an earlier request
    // on this thread, so neither goes into the line.
    if (!current.begun) {
        engine::log("request %s - status %d (refused before it was read)", methodText.c_str(),
                    httpStatus);
        return;
    }
    current.begun = false;
    current.written = true;
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - current.start)
            .count();
    if (current.code >= 0)
        engine::log("request %s %s status %d errcode %d %.3f ms", methodText.c_str(),
                    current.action.c_str(), httpStatus, current.code, ms);
    else
        engine::log("request %s %s status %d %.3f ms", methodText.c_str(), current.action.c_str(),
                    httpStatus, ms);
}

void writeMissingRequestLog(std::string_view method, int httpStatus) {
    // Clearing the mark lets the next request on this thread get its line even when it is refused
    // before beginRequestLog runs.
    if (current.written) {
        current.written = false;
        return;
    }
    writeRequestLog(method, httpStatus);
    current.written = false;
}

} // namespace gameserver
