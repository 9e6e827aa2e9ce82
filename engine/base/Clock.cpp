/*
 * Hands out the current time through one replaceable clock: clock() returns the installed one, or
 * the system clock when none is set.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {
namespace {

// A function-local static, so it exists before its first use even during static initialisation.
std::shared_ptr<Clock>& installedClock() {
    static std::shared_ptr<Clock> clock;
    return clock;
}

} // namespace

int64_t Clock::nowMilliseconds() const {
    // floor rounds towards the past on both sides of the epoch: 1.2345 s gives 1234, and -0.0005 s
    // gives -1 where a plain cast would give 0.
    return static_cast<int64_t>(std::floor(nowSeconds() * 1000.0));
}

std::time_t Clock::nowTime() const { return static_cast<std::time_t>(std::floor(nowSeconds())); }

double SystemClock::nowSeconds() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::nowMilliseconds() const {
    using namespace std::chrono;
    // Converts the integer ticks directly, without the detour through a double.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The reference may dangle after the next setClock, so fetch it anew instead of storing it.
const Clock& clock() {
    static const SystemClock systemClock;
    const std::shared_ptr<Clock>& installed = installedClock();
    return installed ? *installed : static_cast<const Clock&>(systemClock);
}

void setClock(std::shared_ptr<Clock> clock) { installedClock() = std::move(clock); }

ScopedManualClock::ScopedManualClock(double startSeconds)
    : clock_(std::make_shared<ManualClock>(startSeconds)) {
    setClock(clock_);
}

// Restores the system clock, not a previously installed one.
ScopedManualClock::~ScopedManualClock() { setClock(nullptr); }

} // namespace engine
