/*
 * Builds one JSON line per request and hands it to a background thread for writing. write()
 * formats outside the lock and appends to pending_ under mutex_; run() wakes on a timer, on a
 * large buffer or on stopping, and calls flush(), which swaps the buffer out and writes it with
 * mutex_ released. A caller of flush() takes the same path, and writeMutex_ keeps the two from
 * interleaving. The locks are taken in the order writeMutex_, then mutex_.
 */
#include "server/http/AccessLog.h"

#include "engine/base/Log.h"
#include "server/session/SessionToken.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace gameserver {

namespace {

// A line waits at most this long in the buffer, and the buffer is written early past this size.
constexpr auto kFlushInterval = std::chrono::milliseconds(200);
constexpr std::size_t kEarlyFlushBytes = 64 * 1024;
constexpr std::size_t kDigestDigits = 16;

std::string utcNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm parts{};
    gmtime_r(&now.tv_sec, &parts);
    char text[40];
    std::size_t used = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    std::snprintf(text + used, sizeof text - used, ".%03ldZ", now.tv_nsec / 1'000'000);
    return text;
}

} // namespace

std::unique_ptr<AccessLog> AccessLog::open(const std::string& path) {
    // The digest key is a fresh random token, so digests cannot be compared across restarts.
    // Without a key no log is opened.
    std::string key = newSessionToken();
    if (key.empty()) return nullptr;
    if (path.empty()) return std::unique_ptr<AccessLog>(new AccessLog(STDERR_FILENO, false, std::move(key)));
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0640);
    if (fd < 0) {
        engine::log("server: cannot open the access log %s", path.c_str());
        return nullptr;
    }
    return std::unique_ptr<AccessLog>(new AccessLog(fd, true, std::move(key)));
}

// The thread starts in the last initializer, and writer_ is also the last member declared, so
// run() finds the mutexes, the buffer and stopping_ already constructed. A member declared after
// writer_ could be used before it exists.
AccessLog::AccessLog(int fd, bool ownsFd, std::string key)
    : fd_(fd), ownsFd_(ownsFd), key_(std::move(key)), writer_([this] { run(); }) {}

AccessLog::~AccessLog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The join waits for the last flush, so the descriptor is closed only after the thread has
    // stopped using it. Standard error is not owned and stays open.
    wake_.notify_one();
    writer_.join();
    if (ownsFd_) ::close(fd_);
}

std::string AccessLog::digestOf(const std::string& secret) const {
    if (secret.empty()) return {};
    return keyedDigest(key_, secret).substr(0, kDigestDigits);
}

void AccessLog::write(const AccessRecord& record) {
    rapidjson::StringBuffer line;
    rapidjson::Writer<rapidjson::StringBuffer> json(line);
    json.StartObject();
    json.Key("time");
    json.String(utcNow().c_str());
    json.Key("client");
    json.String(record.client.c_str());
    json.Key("method");
    json.String(record.method.c_str());
    json.Key("action");
    json.String(record.action.c_str());
    json.Key("status");
    json.Int(record.status);
    if (record.errcode >= 0) {
        json.Key("errcode");
        json.Int(record.errcode);
    }
    json.Key("ms");
    // Cuts the time to three decimals: 1.23456 becomes 1234 after the cast and is written as
    // 1.234.
    json.Double(static_cast<double>(static_cast<long long>(record.milliseconds * 1000)) / 1000);
    if (!record.deviceId.empty()) {
        json.Key("device");
        json.String(digestOf(record.deviceId).c_str());
    }
    if (!record.sessionToken.empty()) {
        json.Key("session");
        json.String(digestOf(record.sessionToken).c_str());
    }
    json.EndObject();
    bool early = false;
    {
        std::lock_guard lock(mutex_);
        pending_.append(line.GetString(), line.GetSize()).push_back('\n');
        early = pending_.size() >= kEarlyFlushBytes;
    }
    if (early) wake_.notify_one();
}

void AccessLog::flush() {
    // Taken before the swap: a second caller waits here until lines already swapped out have been
    // written, even if it then finds the buffer empty.
    std::lock_guard writing(writeMutex_);
    std::string lines;
    {
        std::lock_guard lock(mutex_);
        lines.swap(pending_);
    }
    writeOut(lines);
}

void AccessLog::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait_for(lock, kFlushInterval,
                       [this] { return stopping_ || pending_.size() >= kEarlyFlushBytes; });
        // Read before the lock is released. If stopping_ is set during the flush, this round does
        // not return; the next wait ends at once and flushes again, so lines added in between
        // still go out.
        const bool stop = stopping_;
        lock.unlock();
        flush();
        lock.lock();
        if (stop && pending_.empty()) return;
    }
}

void AccessLog::writeOut(const std::string& lines) {
    std::size_t done = 0;
    while (done < lines.size()) {
        ssize_t wrote = ::write(fd_, lines.data() + done, lines.size() - done);
        // An interrupted write is retried and a partial one continues from done, so a line is not
        // cut by either.
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return; // a full or broken log loses lines, never a request
        done += static_cast<std::size_t>(wrote);
    }
}

} // namespace gameserver
