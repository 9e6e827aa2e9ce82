/*
 * Turns each message into one complete string and passes it to emit, which gives it to the
 * installed sink or writes it to standard error. One mutex guards the sink, the assertion observer
 * and the output, so lines from different threads do not mix. ScopedLogCapture installs a sink
 * that stores lines and puts the previous one back when destroyed, so nested captures must end in
 * reverse order.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// A function-local static is built on first use, so logging already works while other globals are
// being initialised.
std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

AssertionObserver& currentAssertionObserver() {
    static AssertionObserver observer;
    return observer;
}

void emit(std::string_view line) {
    std::lock_guard<std::mutex> lock(logMutex());
    // The sink runs with the mutex held, and the mutex is not recursive: a sink must not log or
    // replace the sink.
    if (LogSink& sink = currentSink()) {
        sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

std::string formatLine(const char* prefix, const char* format, va_list args) {
    std::string line = prefix ? prefix : "";
    va_list copy;
    // The measuring pass consumes its argument list, so it gets a copy and the writing pass keeps
    // the original.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
        const size_t start = line.size();
        // One extra character makes room for the terminator and is cut off afterwards: prefix "[a]
        // " and text "hi" go to 7, then 6. Empty or failed formatting leaves just the prefix.
        line.resize(start + static_cast<size_t>(length) + 1);
        std::vsnprintf(line.data() + start, static_cast<size_t>(length) + 1, format, args);
        line.resize(start + static_cast<size_t>(length));
    }
    return line;
}

} // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(nullptr, format, args);
    va_end(args);
    emit(line);
}

void logTagged(const char* tag, const char* format, ...) {
    const std::string prefix = std::string("[") + (tag ? tag : "") + "] ";
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(prefix.c_str(), format, args);
    va_end(args);
    emit(line);
}

void assertFailed(const char* message, const char* function, int line) {
    char text[64];
    std::snprintf(text, sizeof text, ", line %d", line);
    const std::string assertion = std::string("Assert failed: ") + (message ? message : "") +
                                  ", function " + (function ? function : "") + text;
    emit(assertion);
    AssertionObserver observer;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        // A copy keeps the observer alive for the call even if another thread replaces it
        // meanwhile.
        observer = currentAssertionObserver();
    }
    // Outside the log's lock, so that the observer may log or fail a test.
    if (observer) observer(assertion);
}

AssertionObserver setAssertionObserver(AssertionObserver observer) {
    std::lock_guard<std::mutex> lock(logMutex());
    AssertionObserver previous = std::move(currentAssertionObserver());
    currentAssertionObserver() = std::move(observer);
    return previous;
}

// Takes the mutex emit holds while calling the sink, so once this returns no other thread is still
// inside the old one.
LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

// Shared with the installed sink, so the storage lives as long as either the capture or that sink
// does.
struct ScopedLogCapture::State {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
    bool echo = false;
};

ScopedLogCapture::ScopedLogCapture(bool echo) : state_(std::make_shared<State>()) {
    state_->echo = echo;
    std::shared_ptr<State> state = state_;
    previous_ = setLogSink([state](std::string_view line) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->lines.emplace_back(line);
        if (state->echo) {
            // Echoes directly, because log would lock the mutex this thread already holds.
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fputc('\n', stderr);
        }
    });
}

ScopedLogCapture::~ScopedLogCapture() { setLogSink(std::move(previous_)); }

std::vector<std::string> ScopedLogCapture::lines() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->lines;
}

// Searches line by line, so text spanning two lines is not found.
bool ScopedLogCapture::contains(std::string_view text) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    for (const std::string& line : state_->lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

void ScopedLogCapture::clear() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->lines.clear();
}

} // namespace engine
