#pragma once
// Score uploads that failed (no network, the server busy or down) wait here to be sent again,
// so that a better best score is never dropped until the next start. Each failure of the same
// upload doubles the wait before the next try (5 s, 10 s, 20 s, ... at most 5 minutes); an
// answered upload is forgotten. One entry per board (the action and its level or mode).
// Main thread only.

#include <map>
#include <utility>
#include <vector>

class CSNSUploadRetry {
public:
    struct Upload {
        int action = 0; // the upload's action id
        int slot = 0;   // the level (best scores) or the mode (endless scores)
        int level = 0;  // the endless level; the level again for best scores
        int score = 0;
    };

    static constexpr double FIRST_WAIT_SECONDS = 5.0;
    static constexpr double LONGEST_WAIT_SECONDS = 300.0;

    // The upload is on its way; a newer one for the same board replaces an older one.
    void sent(const Upload& upload);
    // Its answer was a failure: it waits for a retry.
    void failed(int action, int slot, double nowSeconds);
    // Its answer was a success: forgotten.
    void succeeded(int action, int slot);

    // The waiting uploads whose wait is over at nowSeconds (every waiting one when `ignoreWait`),
    // in board order. They count as sent again until answered.
    std::vector<Upload> takeDue(double nowSeconds, bool ignoreWait);
    bool hasWaiting() const;
    // The upload of the board on its way or waiting; null when none.
    const Upload* find(int action, int slot) const;

    // The wait after the given number of failures in a row.
    static double waitAfter(int failures);

private:
    struct Entry {
        Upload upload;
        int failures = 0;
        bool waiting = false;
        double dueAt = 0.0;
    };
    std::map<std::pair<int, int>, Entry> entries_;
};
