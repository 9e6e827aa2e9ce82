/*
 * Routes messages and file reads to the installed platform object, and splits cell text into
 * pieces. With no object installed, messages vanish and file reads return null.
 */
#include "table/Util.h"

#include <cstdarg>
#include <cstdio>

namespace CT {

IPlatformFunc* Util::s_PlatformFuncImpl = nullptr;
bool Util::s_bEnableLog = true;

void Util::log(const char* format, ...) {
    if (!s_bEnableLog || s_PlatformFuncImpl == nullptr) return;
    char buffer[16385];
    va_list args;
    va_start(args, format);
    // Messages longer than 16384 characters are cut there and stay zero-terminated.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    s_PlatformFuncImpl->log(buffer);
}

std::unique_ptr<unsigned char[]> Util::getFileData(const std::string& path, std::size_t& size) {
    size = 0;
    if (s_PlatformFuncImpl == nullptr) return nullptr;
    return s_PlatformFuncImpl->getFileData(path, size);
}

void Util::splitString(const std::string& text, const std::string& separator,
                       std::vector<std::string>& out) {
    if (separator.empty()) {
        // Nothing to cut at: the whole text is one piece.
        if (!text.empty()) out.push_back(text);
        return;
    }
    // Each round handles up to two separators and drops empty pieces. For "1,2,,3" at ",", the
    // cuts at 1 and 3 add "1" and "2"; the rest ",3" has its cut at 0, which adds nothing, and "3"
    // comes last.
    std::string rest = text;
    for (;;) {
        const std::size_t a = rest.find(separator);
        if (a == std::string::npos) {
            if (!rest.empty()) out.push_back(rest);
            return;
        }
        if (a > 0) out.push_back(rest.substr(0, a));
        const std::size_t b = rest.find(separator, a + 1);
        if (b == std::string::npos) {
            if (a + 1 < rest.size()) out.push_back(rest.substr(a + 1));
            return;
        }
        if (b > a + 1) out.push_back(rest.substr(a + 1, b - (a + 1)));
        rest = rest.substr(b + 1);
    }
}

} // namespace CT
