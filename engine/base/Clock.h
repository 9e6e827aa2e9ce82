#pragma once
// The injectable clock. Game and engine code read "now" here, never from the C library, so that
// tests fix the wall time (time rules, reward timers, random seeds) and step frames themselves.

#include <cstdint>
#include <ctime>
#include <memory>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Wall time in seconds since the epoch, with a fraction.
    virtual double nowSeconds() const = 0;
    // Wall time in whole milliseconds since the epoch.
    virtual int64_t nowMilliseconds() const;
    // Wall time in whole seconds, for the C library's calendar functions.
    std::time_t nowTime() const;
};

// The real wall clock.
class SystemClock final : public Clock {
public:
    double nowSeconds() const override;
    int64_t nowMilliseconds() const override;
};

// A clock that only moves when told; for tests.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double startSeconds = 1'500'000'000.0) : now_(startSeconds) {}
    double nowSeconds() const override { return now_; }
    void set(double seconds) { now_ = seconds; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_;
};

// The clock in use; the system clock unless one was installed.
const Clock& clock();

// Installs a clock for everyone; null restores the system clock. Main thread only.
void setClock(std::shared_ptr<Clock> clock);

// Installs a manual clock for the lifetime of the object; for tests.
class ScopedManualClock {
public:
    explicit ScopedManualClock(double startSeconds = 1'500'000'000.0);
    ~ScopedManualClock();
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;
    ManualClock& operator*() { return *clock_; }
    ManualClock* operator->() { return clock_.get(); }

private:
    std::shared_ptr<ManualClock> clock_;
};

} // namespace engine
