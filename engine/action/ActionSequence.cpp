/*
 * Plays a list of actions in order by turning its own progress into a time and comparing that with
 * the end times summed up in init. An index and a flag tell which part is due and whether it is
 * already open; update moves them forward and stop uses them to close the open part. Parts are
 * started only when reached, so each sees the node as the parts before it left it.
 */
#include "engine/action/ActionSequence.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& parts) {
    return createAutoreleased<Sequence>(parts);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& parts) {
    if (parts.empty()) {
        ENGINE_ASSERT(false, "Sequence needs at least one action");
        return false;
    }
    float total = 0.0f;
    for (FiniteTimeAction* part : parts) {
        if (part == nullptr) {
            ENGINE_ASSERT(false, "Sequence part is null");
            return false;
        }
        total += part->getDuration();
        parts_.emplace_back(part);
        // Stays parallel to parts_: lengths 1, 0 and 2 give ends 1, 1 and 3, so at time 1 the
        // first two parts both finish.
        ends_.push_back(total);
    }
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float progress) {
    if (target_ == nullptr) return;
    // At progress 1 the loop below ignores this time, so rounding in the product cannot leave the
    // last part unfinished.
    const float time = progress * duration_;
    // Finish every part that ends by now. The parts run user code (a part may remove the node
    // or stop this sequence); the sequence still completes the step it is in.
    while (current_ < parts_.size() && (progress >= 1.0f || time >= ends_[current_])) {
        FiniteTimeAction* part = parts_[current_].get();
        if (!currentStarted_) part->startWithTarget(target_);
        // The flag and index move on before the part's update, so a stop() made from inside it
        // does not stop this part a second time.
        currentStarted_ = false;
        ++current_;
        part->update(1.0f);
        part->stop();
    }
    if (current_ >= parts_.size()) return;
    FiniteTimeAction* part = parts_[current_].get();
    if (!currentStarted_) {
        part->startWithTarget(target_);
        currentStarted_ = true;
    }
    // With ends 1 and 3 and time 2, the second part starts at 1, has length 2 and gets progress
    // 0.5.
    const float start = current_ == 0 ? 0.0f : ends_[current_ - 1];
    const float length = part->getDuration();
    part->update(length > 0.0f ? std::clamp((time - start) / length, 0.0f, 1.0f) : 1.0f);
}

void Sequence::stop() {
    if (current_ < parts_.size() && currentStarted_) {
        // Cleared before the call, so a nested stop() skips the part.
        currentStarted_ = false;
        parts_[current_]->stop();
    }
    ActionInterval::stop();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& part : parts_) copies.push_back(part->clone());
    return createWithVector(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto part = parts_.rbegin(); part != parts_.rend(); ++part) {
        FiniteTimeAction* back = (*part)->reverse();
        if (back == nullptr) return nullptr;
        reversed.push_back(back);
    }
    return createWithVector(reversed);
}

} // namespace engine
