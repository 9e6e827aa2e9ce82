/*
 * Records the assertion lines the engine writes and fails the running test when one comes that
 * nobody expects. The observer appends lines to one record behind a mutex, the listener empties it
 * as each test starts, and an expectation remembers where its part begins. Failures are raised
 * only after the mutex is released, since it is not recursive and reporting runs other code.
 */
#include "support/AssertionLines.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <mutex>

namespace testsupport {
namespace {

// What the listener knows; shared with the engine's assertion observer, which may be called
// from any thread.
struct Record {
    std::mutex mutex;
    bool strict = true;
    bool inTest = false;
    int expecting = 0; // live ExpectAssertionLines objects
    std::vector<std::string> lines;
};

Record& record() {
    static Record instance;
    return instance;
}

class AssertionLineListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        std::lock_guard<std::mutex> lock(record().mutex);
        // GoogleTest calls this before it builds the fixture, so an expectation held as a fixture
        // member takes its index after the clear.
        record().inTest = true;
        record().lines.clear();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard<std::mutex> lock(record().mutex);
        record().inTest = false;
    }
};

void observe(std::string_view line) {
    bool unexpected = false;
    {
        std::lock_guard<std::mutex> lock(record().mutex);
        record().lines.emplace_back(line);
        unexpected = record().strict && record().inTest && record().expecting == 0;
    }
    if (unexpected) {
        ADD_FAILURE() << "unexpected assertion line: " << line
                      << "\n(a test that means to provoke one declares testsupport::ExpectAssertionLines, "
                         "tests/support/AssertionLines.h)";
    }
}

} // namespace

ExpectAssertionLines::ExpectAssertionLines(int atLeast) : atLeast_(atLeast) {
    std::lock_guard<std::mutex> lock(record().mutex);
    // A count rather than a flag lets scopes nest: a line inside an inner scope also counts for
    // the outer one.
    ++record().expecting;
    first_ = record().lines.size();
}

ExpectAssertionLines::~ExpectAssertionLines() {
    size_t seen = 0;
    {
        std::lock_guard<std::mutex> lock(record().mutex);
        --record().expecting;
        seen = record().lines.size() - first_;
    }
    if (static_cast<int>(seen) < atLeast_) {
        ADD_FAILURE() << "expected at least " << atLeast_ << " assertion line(s), got " << seen;
    }
}

std::vector<std::string> ExpectAssertionLines::lines() const {
    std::lock_guard<std::mutex> lock(record().mutex);
    return std::vector<std::string>(record().lines.begin() + static_cast<std::ptrdiff_t>(first_),
                                    record().lines.end());
}

// GoogleTest takes ownership of the appended listener. Strictness is set before the observer is
// installed, so no line is judged by the old setting.
void installAssertionLineListener(bool strict) {
    {
        std::lock_guard<std::mutex> lock(record().mutex);
        record().strict = strict;
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new AssertionLineListener);
    engine::setAssertionObserver(&observe);
}

} // namespace testsupport
