#include "platform/SeedClock.h"

#include "engine/base/Clock.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct SeedReadHooks {
    std::vector<SeedReadListener*> listeners;
    SeedReadAnswer* answer = nullptr;
    // At the process's exit the hooks may go before the objects listening to them (the phone's
    // application object is destroyed among the exit handlers, after them): a plain flag, which
    // nothing destroys, tells those late callers that there is nothing left to leave.
    ~SeedReadHooks() { gone = true; }
    static inline bool gone = false;
};

SeedReadHooks& hooks() {
    static SeedReadHooks installed;
    return installed;
}

} // namespace

int64_t readSeedClock(SeedRead read) {
    // One read of the clock for both units: the same rounding as the clock's own whole
    // seconds and milliseconds.
    const double now = engine::clock().nowSeconds();
    int64_t value = read == SeedRead::SHOT ? static_cast<int64_t>(std::floor(now * 1000.0))
                                           : static_cast<int64_t>(std::floor(now));
    if (SeedReadHooks::gone) return value;
    SeedReadHooks& installed = hooks();
    if (installed.answer != nullptr) installed.answer->answerSeedRead(read, value);
    // A copy: a listener may add or remove listeners (a recording starts at a deal).
    const std::vector<SeedReadListener*> listeners = installed.listeners;
    for (SeedReadListener* listener : listeners) {
        if (std::find(installed.listeners.begin(), installed.listeners.end(), listener) != installed.listeners.end())
            listener->seedRead(read, value, now);
    }
    return value;
}

void addSeedReadListener(SeedReadListener* listener) {
    if (SeedReadHooks::gone) return;
    std::vector<SeedReadListener*>& listeners = hooks().listeners;
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) listeners.push_back(listener);
}

void removeSeedReadListener(SeedReadListener* listener) {
    if (SeedReadHooks::gone) return;
    std::vector<SeedReadListener*>& listeners = hooks().listeners;
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void setSeedReadAnswer(SeedReadAnswer* answer) {
    if (!SeedReadHooks::gone) hooks().answer = answer;
}
