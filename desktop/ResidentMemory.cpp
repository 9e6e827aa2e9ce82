#include "ResidentMemory.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace desktop {

namespace {

// The kilobytes of the "Name:" line of /proc/self/status.
long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + field.size());
    }
    return 0;
}

} // namespace

long residentKilobytes() { return statusKilobytes("VmRSS:"); }
long peakResidentKilobytes() { return statusKilobytes("VmHWM:"); }

} // namespace desktop
