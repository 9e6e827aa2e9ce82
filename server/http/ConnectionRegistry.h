#pragma once
// The open connections of a front, so that stopping can reach each one: drain them (close
// those waiting or still sending, let those being answered finish) or close them all. Safe
// from any thread.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace gameserver {

class HttpConnection;

class ConnectionRegistry {
public:
    void add(const std::shared_ptr<HttpConnection>& connection);
    void remove(const HttpConnection* connection);
    std::size_t size() const;

    void drainAll();
    void closeAll();
    // True when every connection is gone before the deadline.
    bool waitUntilEmpty(std::chrono::steady_clock::time_point deadline);

private:
    mutable std::mutex mutex_;
    std::condition_variable emptied_;
    std::unordered_map<const HttpConnection*, std::weak_ptr<HttpConnection>> connections_;
};

} // namespace gameserver
