#pragma once
// The engine log: printf-style lines, one per call, to standard error unless a sink is set.
// The assertion line reports an impossible case (message, function, line) and carries on: it
// never aborts, because the game treats such cases as recoverable.

#include <functional>
#include <string>
#include <string_view>
#include <memory>
#include <vector>

namespace engine {

// Writes one formatted line (a newline is added). Safe from any thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes "[tag] " followed by the formatted line.
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Writes the assertion line "Assert failed: <message>, function <function>, line <line>".
void assertFailed(const char* message, const char* function, int line);

// Hears every assertion line once it is logged, on the thread that wrote it. Test programs use
// it to turn an assertion line a test did not expect into a failure (tests/support). Returns
// the previous observer; an empty one removes it.
using AssertionObserver = std::function<void(std::string_view line)>;
AssertionObserver setAssertionObserver(AssertionObserver observer);

// Receives every line without its newline. Called under the log's lock: keep it short.
using LogSink = std::function<void(std::string_view line)>;

// Replaces the sink; an empty sink restores standard error. Returns the previous sink.
LogSink setLogSink(LogSink sink);

// Collects log lines for the lifetime of the object (tests read them back), then restores
// the previous sink. Lines still go to standard error when echo is true.
class ScopedLogCapture {
public:
    explicit ScopedLogCapture(bool echo = false);
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    // Every line captured so far, in order.
    std::vector<std::string> lines() const;
    // True when some captured line contains the text.
    bool contains(std::string_view text) const;
    void clear();

private:
    struct State;
    std::shared_ptr<State> state_;
    LogSink previous_;
};

} // namespace engine

// Logs the assertion line when the condition is false, and carries on.
#define ENGINE_ASSERT(condition, message)                                        \
    do {                                                                         \
        if (!(condition)) ::engine::assertFailed((message), __func__, __LINE__); \
    } while (0)
