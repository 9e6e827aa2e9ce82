// Version 2 replays as the score checker takes them from any player: any bytes must be read or
// refused without a crash, an endless loop or a huge allocation; a file that is read writes
// back to a text that reads to the same replay, and its steps and seed reads can be walked.
#include "autoplay/Replay.h"
#include "engine/base/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::ScopedLogCapture quiet;
    quiet.clear();
    Replay replay;
    std::string error;
    if (!parseReplay(std::string(reinterpret_cast<const char*>(data), size), replay, &error)) return 0;
    const std::string written = writeReplay(replay);
    Replay again;
    if (!parseReplay(written, again, &error) || writeReplay(again) != written) std::abort();
    firstImpossibleSeedRead(replay);
    // The runs walked frame by frame, as a re-simulation does (bounded: the frame cap).
    ReplayStepCursor steps(replay);
    float total = 0;
    for (long frame = 0; frame < replay.frames; ++frame) total += steps.next();
    if (!(total >= 0)) std::abort();
    return 0;
}
