// Replay files (a player may send one of a game that went wrong): any bytes must be read or
// refused without a crash, an endless loop or a huge allocation.
#include "autoplay/Replay.h"
#include "engine/base/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::ScopedLogCapture quiet;
    quiet.clear();
    Replay replay;
    std::string error;
    parseReplay(std::string(reinterpret_cast<const char*>(data), size), replay, &error);
    return 0;
}
