#pragma once
// Shared services of the table reader: its message log, file access through the installed
// platform object, and text splitting.

#include "table/IPlatformFunc.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace CT {

class Util {
public:
    // The installed platform object; not owned (whoever installs it keeps it alive for as long
    // as tables are loaded). Null until start-up installs one.
    static IPlatformFunc* s_PlatformFuncImpl;
    // Whether messages are written at all; on from the start.
    static bool s_bEnableLog;

    // Formats printf-style (cut to 16384 bytes) and hands the text to the platform object.
    // Does nothing when logging is off or no platform object is installed.
    static void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void enableLog(bool on) { s_bEnableLog = on; }

    // The whole file through the platform object; null (size 0) without one or on failure.
    static std::unique_ptr<unsigned char[]> getFileData(const std::string& path, std::size_t& size);

    // Appends the non-empty pieces of `text` between separators to `out`. The scan resumes one
    // character after each match, so only the separator's first character acts as a cut and
    // the rest of a longer separator stays at the start of the next piece.
    static void splitString(const std::string& text, const std::string& separator,
                            std::vector<std::string>& out);
};

} // namespace CT
