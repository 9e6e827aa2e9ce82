#pragma once
// The access log: one JSON line per answered request (time, client address, method, action,
// HTTP status, errcode, milliseconds, and keyed digests of the device id and the session).
// The device id and the session token never appear in clear: each is written as the first 16
// hex digits of an HMAC under a key drawn at start, so one process's lines can be followed per
// device without the log revealing any device or session.
//
// Requests only append to a buffer; a thread of the log's own writes it out in one write every
// fraction of a second, so answering a request costs no system call for its line.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace gameserver {

struct AccessRecord {
    std::string client;
    std::string method;
    std::string action;
    int status = 0;
    int errcode = -1; // -1: the request named no action
    double milliseconds = 0;
    std::string deviceId;     // raw; only its digest is written
    std::string sessionToken; // raw; only its digest is written
};

class AccessLog {
public:
    // A log appended to the file, or to standard error when the path is empty; null (and a log
    // line) when the file cannot be opened.
    static std::unique_ptr<AccessLog> open(const std::string& path);
    ~AccessLog(); // writes what is buffered
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    void write(const AccessRecord& record);
    // Writes out everything buffered so far before it returns.
    void flush();

private:
    AccessLog(int fd, bool ownsFd, std::string key);
    void run();
    void writeOut(const std::string& lines);
    std::string digestOf(const std::string& secret) const;

    const int fd_;
    const bool ownsFd_;
    const std::string key_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string pending_;
    bool stopping_ = false;
    std::mutex writeMutex_; // one writer at a time, so flush() returns after the lines are out
    std::thread writer_;
};

} // namespace gameserver
