#pragma once
// Time helpers of the game: the local time as text and back, seconds of a local time,
// durations as text and a timing log. "Now" is read from the engine's clock, so tests fix it.
//
// The broken-down time here is the C library's struct tm, but with the full year in tm_year
// (2016, not 116) and the month counted from 1 in tm_mon (January is 1).

#include <cstdint>
#include <ctime>
#include <string>

// The local time now as "YYYY-MM-DD hh:mm:ss". When `out` is given it receives the local
// broken-down time with the full year and the 1-based month.
std::string getCurrentTime(struct tm* out = nullptr);

// Reads a text of the form "YYYY-MM-DD hh:mm:ss" into `out` (all fields cleared first, fields
// the text does not supply stay 0, tm_isdst is 0). Always returns true when `out` is given.
bool parseTimeString(const std::string& text, struct tm* out);

// Seconds since the epoch of a local broken-down time in the form above.
long getTimeInSec(struct tm time);

// A duration as "hh:mm:ss"; hours are not capped (100 hours give "100:00:00").
// A negative duration is shown as "00:00:00".
std::string parseSecToString(long seconds);

// Wall time in milliseconds since the epoch. With `start` 0 it logs the current time under
// `tag`; otherwise it logs the time elapsed since `start`. Returns now.
int64_t time_now(const char* tag, int64_t start);
