/*
 * Works out a 32-digit lowercase hex id that stays the same between starts. The first choice is a
 * salted hash of the machine id file's first line, which needs nothing stored. Without that line
 * it uses the id kept in the writable directory, and failing that makes a random one and saves it
 * there for the next start.
 */
#include "host/DeviceId.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>

namespace {
constexpr const char* kIdFile = "device_id";

// A file that cannot be opened gives an empty string, the same as an empty first line.
std::string readFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    return line;
}

// 64-bit FNV-1a, seeded with a salt of ours so the result says nothing about the input.
std::uint64_t saltedHash(const std::string& salt, const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : salt + '\n' + text) {
        // Xor comes before the multiply, as FNV-1a requires, and the product wraps modulo 2^64.
        // Any change here changes the ids of existing machines.
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string hex64(std::uint64_t value) {
    // Sixteen digits and the final zero; the padding keeps leading zeros, so two of these always
    // make 32 digits.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

bool isDeviceId(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}
} // namespace

std::string stableDeviceId(const std::string& machineIdPath, const std::string& writableDir) {
    const std::string machineId = readFirstLine(machineIdPath);
    if (!machineId.empty()) {
        // Two salts give two different 64-bit halves from one machine id.
        return hex64(saltedHash("stackfall device id 1", machineId)) +
               hex64(saltedHash("stackfall device id 2", machineId));
    }
    // Joined without a separator, so writableDir must end in a slash.
    const std::string path = writableDir + kIdFile;
    const std::string kept = readFirstLine(path);
    // A damaged or cut-off file fails this check and is replaced below.
    if (isDeviceId(kept)) return kept;

    std::random_device entropy;
    std::string made;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        // Four parts of 8 digits make 32, so the saved id passes isDeviceId() next time, once
        // readFirstLine() has dropped the newline.
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(entropy()));
        made += part;
    }
    if (!engine::FileUtils::getInstance().writeStringToFile(made + "\n", path)) {
        engine::log("device id: cannot keep %s; the id changes with every start", path.c_str());
    }
    return made;
}

std::string stableDeviceId() {
    return stableDeviceId("/etc/machine-id", engine::FileUtils::getInstance().getWritablePath());
}
