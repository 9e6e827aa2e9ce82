/*
 * Runs one update callback per target and any number of keyed timers, once per frame through
 * update(): first the updates in priority order, then the timers. The lists own the entries, while
 * a TargetRecord per target holds the pause flag and raw pointers to them. While a frame runs, the
 * lists keep their shape: new entries wait in the pending lists and removed ones are only marked.
 * When the loops end, compact() frees the marked entries and mergePending() lets the new ones in.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Timers fire when they are due within this margin, so that an interval that is a whole
// number of frames is not missed by float rounding.
constexpr double kDueEpsilon = 1e-6;
} // namespace

// Kept while the target has an entry or is paused. Entries point back at it, so each is unlinked
// before the record is erased.
struct Scheduler::TargetRecord {
    void* target = nullptr;
    bool paused = false;
    UpdateEntry* update = nullptr;   // owned by updates_ or pendingUpdates_
    std::vector<TimerEntry*> timers; // owned by timers_ or pendingTimers_
};

struct Scheduler::UpdateEntry {
    void* target = nullptr;
    TargetRecord* record = nullptr; // null once removed
    int priority = 0;
    uint64_t sequence = 0;
    SchedulerCallback callback;
    bool removed = false;
};

struct Scheduler::TimerEntry {
    void* target = nullptr;
    TargetRecord* record = nullptr; // null once removed
    std::string key;
    SchedulerCallback callback;
    double interval = 0.0;
    // Counted down by unpaused frames only; the overshoot of a firing is carried into the next
    // interval.
    double untilDue = 0.0;
    double sinceFire = 0.0;
    unsigned int repeat = 0;
    unsigned int timesFired = 0;
    bool removed = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// pausedIfNew counts only when the record is created: a target paused earlier stays paused even if
// it schedules with paused false. The record lives on the heap, so the reference survives growth
// of records_.
Scheduler::TargetRecord& Scheduler::recordFor(void* target, bool pausedIfNew) {
    auto found = records_.find(target);
    if (found != records_.end()) return *found->second;
    auto record = std::make_unique<TargetRecord>();
    record->target = target;
    record->paused = pausedIfNew;
    TargetRecord& result = *record;
    records_.emplace(target, std::move(record));
    return result;
}

Scheduler::TargetRecord* Scheduler::findRecord(const void* target) const {
    auto found = records_.find(target);
    return found == records_.end() ? nullptr : found->second.get();
}

// A paused record is kept even when empty, since nothing else here remembers the pause. Callers
// must not use a reference to the record afterwards.
void Scheduler::forgetRecordIfUnused(void* target) {
    auto found = records_.find(target);
    if (found == records_.end()) return;
    const TargetRecord& record = *found->second;
    if (record.update == nullptr && record.timers.empty() && !record.paused) records_.erase(found);
}

// Mid-frame the entry waits, because an insertion would shift the indexes update() is walking.
// Otherwise, with priorities -1, 0, 5 in the list, a new 0 lands just before the 5.
void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
    if (updating_) {
        pendingUpdates_.push_back(std::move(entry));
        return;
    }
    // After every entry of the same or a lower priority: equal priorities keep arrival order.
    auto position = std::upper_bound(
        updates_.begin(), updates_.end(), entry->priority,
        [](int priority, const std::unique_ptr<UpdateEntry>& other) { return priority < other->priority; });
    updates_.insert(position, std::move(entry));
}

// Replaces an update the target already has. The old entry is removed without
// forgetRecordIfUnused, which could destroy the record the new entry is about to use.
void Scheduler::scheduleUpdate(void* target, int priority, bool paused, SchedulerCallback callback) {
    TargetRecord& record = recordFor(target, paused);
    if (record.update != nullptr) removeUpdateEntry(record);
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->record = &record;
    entry->priority = priority;
    entry->sequence = nextSequence_++;
    entry->callback = std::move(callback);
    record.update = entry.get();
    insertUpdate(std::move(entry));
}

void Scheduler::removeUpdateEntry(TargetRecord& record) {
    // The entry stays in its list, marked, until the frame is over: its callback may be the one
    // running right now.
    record.update->removed = true;
    // Cleared because the record may be erased before the marked entry is freed.
    record.update->record = nullptr;
    record.update = nullptr;
    needsCompaction_ = true;
}

void Scheduler::unscheduleUpdate(void* target) {
    TargetRecord* record = findRecord(target);
    if (record == nullptr || record->update == nullptr) return;
    removeUpdateEntry(*record);
    forgetRecordIfUnused(target);
    if (!updating_) compact();
}

bool Scheduler::isUpdateScheduled(void* target) const {
    const TargetRecord* record = findRecord(target);
    return record != nullptr && record->update != nullptr;
}

// Keys are unique per target: an existing timer with the key is replaced and its count and timing
// start over.
void Scheduler::schedule(SchedulerCallback callback, void* target, float interval,
                         unsigned int repeat, float delay, bool paused, const std::string& key) {
    TargetRecord& record = recordFor(target, paused);
    for (size_t i = 0; i < record.timers.size(); ++i) {
        if (record.timers[i]->key == key) {
            removeTimerEntry(record, i);
            break;
        }
    }
    auto entry = std::make_unique<TimerEntry>();
    entry->target = target;
    entry->record = &record;
    entry->key = key;
    entry->callback = std::move(callback);
    entry->interval = std::max(0.0f, interval);
    // A positive delay replaces the first interval and is not added to it: delay 2 with interval
    // 0.5 falls due at 2, 2.5, 3. A zero interval is due in every frame.
    entry->untilDue = delay > 0.0f ? delay : entry->interval;
    entry->repeat = repeat;
    record.timers.push_back(entry.get());
    if (updating_) {
        pendingTimers_.push_back(std::move(entry));
    } else {
        timers_.push_back(std::move(entry));
    }
}

void Scheduler::schedule(SchedulerCallback callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::removeTimerEntry(TargetRecord& record, size_t index) {
    TimerEntry* entry = record.timers[index];
    entry->removed = true;
    entry->record = nullptr;
    record.timers.erase(record.timers.begin() + static_cast<std::ptrdiff_t>(index));
    needsCompaction_ = true;
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TargetRecord* record = findRecord(target);
    if (record == nullptr) return;
    for (size_t i = 0; i < record->timers.size(); ++i) {
        if (record->timers[i]->key == key) {
            removeTimerEntry(*record, i);
            break;
        }
    }
    forgetRecordIfUnused(target);
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    const TargetRecord* record = findRecord(target);
    if (record == nullptr) return false;
    return std::any_of(record->timers.begin(), record->timers.end(),
                       [&key](const TimerEntry* timer) { return timer->key == key; });
}

// Drops the record even when paused, so the pause is forgotten too and the next schedule call
// decides it afresh.
void Scheduler::unscheduleAllForTarget(void* target) {
    auto found = records_.find(target);
    if (found == records_.end()) return;
    TargetRecord& record = *found->second;
    if (record.update != nullptr) removeUpdateEntry(record);
    while (!record.timers.empty()) removeTimerEntry(record, record.timers.size() - 1);
    records_.erase(found);
    if (!updating_) compact();
}

// Targets updating at PRIORITY_SYSTEM keep their update but lose their timers. The others are
// collected first, because unscheduleAllForTarget erases from records_ and would break the loop
// over it.
void Scheduler::unscheduleAll() {
    std::vector<void*> targets;
    targets.reserve(records_.size());
    for (const auto& [target, record] : records_) {
        if (record->update != nullptr && record->update->priority == PRIORITY_SYSTEM) {
            while (!record->timers.empty()) removeTimerEntry(*record, record->timers.size() - 1);
            continue;
        }
        targets.push_back(record->target);
    }
    for (void* target : targets) unscheduleAllForTarget(target);
}

// Creates a record for an unknown target, so whatever it schedules later starts paused.
void Scheduler::pauseTarget(void* target) {
    recordFor(target, true).paused = true;
}

void Scheduler::resumeTarget(void* target) {
    TargetRecord* record = findRecord(target);
    if (record == nullptr) return;
    record->paused = false;
    forgetRecordIfUnused(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    const TargetRecord* record = findRecord(target);
    return record != nullptr && record->paused;
}

// Includes entries added during the current frame and leaves out those marked but not yet freed.
size_t Scheduler::updateCount() const {
    size_t count = 0;
    for (const auto& entry : updates_) count += entry->removed ? 0 : 1;
    for (const auto& entry : pendingUpdates_) count += entry->removed ? 0 : 1;
    return count;
}

size_t Scheduler::timerCount() const {
    size_t count = 0;
    for (const auto& entry : timers_) count += entry->removed ? 0 : 1;
    for (const auto& entry : pendingTimers_) count += entry->removed ? 0 : 1;
    return count;
}

// Must not run while updating_ is set: it would shift the indexes and could destroy the callback
// being executed.
void Scheduler::compact() {
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    auto isRemoved = [](const auto& entry) { return entry->removed; };
    std::erase_if(updates_, isRemoved);
    std::erase_if(timers_, isRemoved);
    std::erase_if(pendingUpdates_, isRemoved);
    std::erase_if(pendingTimers_, isRemoved);
}

// Needs updating_ cleared first, or insertUpdate would put the entries straight back into
// pendingUpdates_.
void Scheduler::mergePending() {
    std::vector<std::unique_ptr<UpdateEntry>> updates;
    updates.swap(pendingUpdates_);
    for (auto& entry : updates) insertUpdate(std::move(entry));
    for (auto& entry : pendingTimers_) timers_.push_back(std::move(entry));
    pendingTimers_.clear();
}

void Scheduler::update(float dt) {
    if (updating_) return; // a nested frame would run callbacks twice
    updating_ = true;

    // Indexes, not iterators: nothing is inserted into these lists while updating_ is set,
    // and removed entries stay in place until compact().
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& entry = *updates_[i];
        // The removed flag is tested first because a removed entry has a null record. Both flags
        // are read at each entry's turn, so a callback can stop or pause a later one within the
        // same frame.
        if (entry.removed || entry.record->paused) continue;
        entry.callback(dt);
    }

    for (size_t i = 0; i < timers_.size(); ++i) {
        TimerEntry& timer = *timers_[i];
        if (timer.removed || timer.record->paused) continue;
        timer.sinceFire += dt;
        timer.untilDue -= dt;
        if (timer.untilDue > kDueEpsilon) continue;

        ++timer.timesFired;
        // repeat counts the firings after the first: repeat 0 fires once, repeat 2 fires three
        // times.
        const bool lastFiring = timer.repeat != REPEAT_FOREVER && timer.timesFired > timer.repeat;
        if (lastFiring) {
            // Removed before the call, so that the callback may schedule the same key afresh.
            TargetRecord& record = *timer.record;
            auto own = std::find(record.timers.begin(), record.timers.end(), &timer);
            removeTimerEntry(record, static_cast<size_t>(own - record.timers.begin()));
            // May free the record; timer itself stays valid, since its entry is only marked until
            // compact().
            forgetRecordIfUnused(timer.target);
        }
        const float elapsed = static_cast<float>(timer.sinceFire);
        timer.sinceFire = 0.0;
        // Interval 0.5 with frames of 0.2 fires at 0.6 with untilDue at -0.1, so the next wait is
        // 0.4 and the rhythm holds. Interval 0.1 with a frame of 0.35 still gives -0.15 here, so
        // the wait restarts at 0.1.
        timer.untilDue += timer.interval;
        // Far behind (a long frame): fire once now and count the next interval from here.
        if (timer.untilDue <= kDueEpsilon) timer.untilDue = timer.interval;
        timer.callback(elapsed);
    }

    updating_ = false;
    // Compacting first frees an entry both added and removed during this frame without merging it.
    compact();
    mergePending();
}

} // namespace engine
