/*
 * Runs several actions side by side on one node: its progress becomes a common time, which is
 * divided by the length of each part. A state at the same index as the part records whether it
 * waits, runs or is finished, so a shorter part is closed once and then left alone. Parts are
 * visited in list order, so where two write the same property the later one wins.
 */
#include "engine/action/ActionSpawn.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& parts) {
    return createAutoreleased<Spawn>(parts);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& parts) {
    if (parts.empty()) {
        ENGINE_ASSERT(false, "Spawn needs at least one action");
        return false;
    }
    float longest = 0.0f;
    for (FiniteTimeAction* part : parts) {
        if (part == nullptr) {
            ENGINE_ASSERT(false, "Spawn part is null");
            return false;
        }
        longest = std::max(longest, part->getDuration());
        parts_.emplace_back(part);
    }
    // Fixes one state per part; startWithTarget only refills the existing entries.
    states_.assign(parts_.size(), PartState::Waiting);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(states_.begin(), states_.end(), PartState::Waiting);
}

void Spawn::update(float progress) {
    if (target_ == nullptr) return;
    const float time = progress * duration_;
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (states_[i] == PartState::Finished) continue;
        FiniteTimeAction* part = parts_[i].get();
        if (states_[i] == PartState::Waiting) {
            states_[i] = PartState::Running;
            part->startWithTarget(target_);
        }
        const float length = part->getDuration();
        // With lengths 1 and 3 and progress 0.5, time is 1.5: the first part gets 1 and closes,
        // the second gets 0.5. Full progress gives exactly 1 despite rounding, and a part without
        // length finishes on its first update.
        const float local =
            progress >= 1.0f || length <= 0.0f ? 1.0f : std::clamp(time / length, 0.0f, 1.0f);
        // Marked before the part's update, so a stop() made from inside it leaves the closing to
        // the line below.
        if (local >= 1.0f) states_[i] = PartState::Finished;
        part->update(local);
        if (local >= 1.0f) part->stop();
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < parts_.size(); ++i) {
        // Waiting parts have not been started in this run and finished ones are already closed.
        if (states_[i] != PartState::Running) continue;
        states_[i] = PartState::Finished;
        parts_[i]->stop();
    }
    ActionInterval::stop();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& part : parts_) copies.push_back(part->clone());
    return createWithVector(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& part : parts_) {
        FiniteTimeAction* back = part->reverse();
        // Leaves before createWithVector, whose init asserts on a null part.
        if (back == nullptr) return nullptr;
        reversed.push_back(back);
    }
    return createWithVector(reversed);
}

} // namespace engine
