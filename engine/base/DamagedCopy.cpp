/*
 * Moves a damaged file aside by renaming it within its own folder, under a time-stamped name that
 * is still free.
 */
#include "engine/base/DamagedCopy.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

#include <cstdio>
#include <ctime>
#include <sys/stat.h>

namespace engine {
namespace {

bool fileExists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so even a dangling link counts as a taken name.
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

std::string damagedCopyName(const std::string& path) {
    const std::time_t now = clock().nowTime();
    struct tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    std::string candidate = base;
    // The first copy has no number; a second one in the same second gets "-2", the next "-3".
    for (int n = 2; fileExists(candidate) || fileExists(candidate + "-wal"); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

std::string keepDamagedCopy(const std::string& path) {
    const std::string target = damagedCopyName(path);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        log("cannot keep the damaged file %s aside", path.c_str());
        return {};
    }
    return target;
}

} // namespace engine
