/*
 * Turns clock readings, broken-down times and durations into text and back. The values handed to
 * callers carry the full year and a month counted from 1, so each crossing to or from the C
 * library shifts both fields.
 */
#include "platform/TimeUtils.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

#include <cinttypes>
#include <cstdio>

std::string getCurrentTime(struct tm* out) {
    const std::time_t now = engine::clock().nowTime();
    struct tm local {};
    localtime_r(&now, &local);
    char buffer[64] = {};
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    if (out != nullptr) {
        *out = local;
        // Shifted only in the caller's copy; the text above adds the same offsets itself.
        out->tm_year += 1900;
        out->tm_mon += 1;
    }
    return buffer;
}

bool parseTimeString(const std::string& text, struct tm* out) {
    if (out == nullptr) return false;
    *out = tm{};
    std::sscanf(text.c_str(), "%d-%2d-%2d %2d:%2d:%2d", &out->tm_year, &out->tm_mon, &out->tm_mday,
                &out->tm_hour, &out->tm_min, &out->tm_sec);
    out->tm_isdst = 0;
    return true;
}

long getTimeInSec(struct tm time) {
    // Undoes the shift for mktime, which counts years from 1900 and months from 0: 2016 and 1
    // become 116 and 0. The struct came by value, so the caller's copy stays as it was.
    time.tm_year -= 1900;
    time.tm_mon -= 1;
    return static_cast<long>(std::mktime(&time));
}

std::string parseSecToString(long seconds) {
    if (seconds < 0) seconds = 0;
    // 3725 seconds split into 1, 2 and 5 and give "01:02:05".
    const long parts[3] = {seconds / 3600, (seconds % 3600) / 60, seconds % 60};
    std::string text;
    char buffer[32];
    for (int i = 0; i < 3; ++i) {
        std::snprintf(buffer, sizeof buffer, parts[i] > 9 ? "%ld" : "0%ld", parts[i]);
        text += buffer;
        if (i < 2) text += ':';
    }
    return text;
}

int64_t time_now(const char* tag, int64_t start) {
    const int64_t now = engine::clock().nowMilliseconds();
    const char* name = tag != nullptr ? tag : "";
    if (start == 0) {
        engine::log("[%s] curr Time：%" PRId64, name, now);
        engine::log("[%s] 当前的时间为：%" PRId64, name, now);
    } else {
        engine::log("[%s] curr Run Time：%" PRId64, name, now - start);
        engine::log("[%s] 当前运行的时间为：%" PRId64, name, now - start);
    }
    return now;
}
