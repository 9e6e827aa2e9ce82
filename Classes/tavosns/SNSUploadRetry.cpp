/*
 * Keeps one entry per pair of action and slot and moves it between being on its way and waiting.
 * The caller reports sent(), then failed() or succeeded(), and polls takeDue() with its own clock.
 * The failure count lives in the entry until a success erases it.
 */
#include "tavosns/SNSUploadRetry.h"

#include <algorithm>

void CSNSUploadRetry::sent(const Upload& upload) {
    // An existing entry keeps its failure count, so a newer score for the same board goes on with
    // the longer waits.
    Entry& entry = entries_[{upload.action, upload.slot}];
    entry.upload = upload;
    entry.waiting = false;
}

void CSNSUploadRetry::failed(int action, int slot, double nowSeconds) {
    auto found = entries_.find({action, slot});
    // A failure for a board without an entry, such as one already answered with success, is
    // ignored.
    if (found == entries_.end()) return;
    Entry& entry = found->second;
    ++entry.failures;
    entry.waiting = true;
    entry.dueAt = nowSeconds + waitAfter(entry.failures);
}

void CSNSUploadRetry::succeeded(int action, int slot) { entries_.erase({action, slot}); }

std::vector<CSNSUploadRetry::Upload> CSNSUploadRetry::takeDue(double nowSeconds, bool ignoreWait) {
    std::vector<Upload> due;
    for (auto& [key, entry] : entries_) {
        if (!entry.waiting || (!ignoreWait && nowSeconds < entry.dueAt)) continue;
        // The entry stays with its failure count but is not handed out again until failed() sets
        // it waiting.
        entry.waiting = false;
        due.push_back(entry.upload);
    }
    return due;
}

bool CSNSUploadRetry::hasWaiting() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const auto& item) { return item.second.waiting; });
}

const CSNSUploadRetry::Upload* CSNSUploadRetry::find(int action, int slot) const {
    auto found = entries_.find({action, slot});
    return found != entries_.end() ? &found->second.upload : nullptr;
}

double CSNSUploadRetry::waitAfter(int failures) {
    double wait = FIRST_WAIT_SECONDS;
    // One failure gives 5 s, three give 20 s and six give 160 s; the seventh reaches 320 s, which
    // the last line cuts to 300 s.
    for (int i = 1; i < failures && wait < LONGEST_WAIT_SECONDS; ++i) wait *= 2.0;
    return std::min(wait, LONGEST_WAIT_SECONDS);
}
