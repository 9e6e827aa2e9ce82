#pragma once
// Per-frame updates and interval timers, keyed by an opaque target (usually a Node).
//
// Order within one frame is deterministic: first every per-frame update in ascending priority
// (equal priorities in the order they were scheduled; the action manager runs at
// PRIORITY_SYSTEM, before everything else), then every timer in the order it was scheduled.
// Callbacks may schedule, unschedule, pause or resume anything, including themselves: removed
// entries are skipped at once and freed after the frame, new ones start with the next frame.
// Main thread only.

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// A timer callback receives the seconds since it last fired (since it was scheduled, for the
// first firing), so that it may integrate time even when a frame was long.
using SchedulerCallback = std::function<void(float dt)>;

// Repeat count meaning "until unscheduled".
inline constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;

class Scheduler {
public:
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    // Priority given to a node's update(): after the system, in the middle of the range.
    static constexpr int PRIORITY_NON_SYSTEM_MIN = INT_MIN + 1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs one frame of dt seconds.
    void update(float dt);

    // Calls `callback(dt)` every frame. A target has at most one per-frame update: scheduling
    // again replaces the previous one (and its priority). `paused` is taken only when the
    // target is new to the scheduler; otherwise the target keeps its paused state.
    void scheduleUpdate(void* target, int priority, bool paused, SchedulerCallback callback);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(void* target) const;

    // Calls `callback` after `delay` seconds and then every `interval` seconds (every frame when
    // interval is 0), `repeat` more times after the first (REPEAT_FOREVER: until unscheduled).
    // A timer fires at most once per frame. Scheduling a key that the target already has
    // replaces that timer. `paused` is taken only when the target is new (see scheduleUpdate).
    void schedule(SchedulerCallback callback, void* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    // Every `interval` seconds until unscheduled.
    void schedule(SchedulerCallback callback, void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Drops the target's update and timers and forgets its paused state (call it when the
    // target is destroyed, so that a new object at the same address starts clean).
    void unscheduleAllForTarget(void* target);
    // Drops everything except the system-priority updates (the action manager).
    void unscheduleAll();

    // A paused target's update and timers are skipped (timers do not count time meanwhile).
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Number of live per-frame updates and timers; for tests.
    size_t updateCount() const;
    size_t timerCount() const;

private:
    struct TargetRecord;
    struct UpdateEntry;
    struct TimerEntry;

    TargetRecord& recordFor(void* target, bool pausedIfNew);
    TargetRecord* findRecord(const void* target) const;
    void forgetRecordIfUnused(void* target);
    void insertUpdate(std::unique_ptr<UpdateEntry> entry);
    void removeUpdateEntry(TargetRecord& record);
    void removeTimerEntry(TargetRecord& record, size_t index);
    void compact();
    void mergePending();

    std::unordered_map<const void*, std::unique_ptr<TargetRecord>> records_;
    std::vector<std::unique_ptr<UpdateEntry>> updates_;
    std::vector<std::unique_ptr<TimerEntry>> timers_;
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates_;
    std::vector<std::unique_ptr<TimerEntry>> pendingTimers_;
    uint64_t nextSequence_ = 0;
    bool updating_ = false;
    bool needsCompaction_ = false;
};

} // namespace engine
