/*
 * Tracks connections by raw pointer while holding them only weakly, so the registry does not keep
 * one alive. Stopping runs drainAll, waitUntilEmpty or closeAll over whatever is still registered.
 */
#include "server/http/ConnectionRegistry.h"

#include "server/http/HttpConnection.h"

#include <vector>

namespace gameserver {

namespace {

template <typename Map>
std::vector<std::shared_ptr<HttpConnection>> living(const Map& connections) {
    std::vector<std::shared_ptr<HttpConnection>> alive;
    // An entry whose connection has already expired is skipped; the returned pointers keep the
    // others alive while the caller works through them.
    for (const auto& [key, weak] : connections)
        if (auto connection = weak.lock()) alive.push_back(std::move(connection));
    return alive;
}

} // namespace

void ConnectionRegistry::add(const std::shared_ptr<HttpConnection>& connection) {
    std::lock_guard lock(mutex_);
    connections_.emplace(connection.get(), connection);
}

void ConnectionRegistry::remove(const HttpConnection* connection) {
    std::lock_guard lock(mutex_);
    connections_.erase(connection);
    if (connections_.empty()) emptied_.notify_all();
}

std::size_t ConnectionRegistry::size() const {
    std::lock_guard lock(mutex_);
    return connections_.size();
}

void ConnectionRegistry::drainAll() {
    std::vector<std::shared_ptr<HttpConnection>> alive;
    {
        std::lock_guard lock(mutex_);
        alive = living(connections_);
    }
    // Called with mutex_ released: a connection that ended here and called remove() on this thread
    // would otherwise lock the mutex twice.
    for (auto& connection : alive) connection->drain();
}

void ConnectionRegistry::closeAll() {
    std::vector<std::shared_ptr<HttpConnection>> alive;
    {
        std::lock_guard lock(mutex_);
        alive = living(connections_);
    }
    for (auto& connection : alive) connection->close();
}

bool ConnectionRegistry::waitUntilEmpty(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    // Returns true at once when nothing is registered, and at the deadline reports whether the map
    // is empty by then.
    return emptied_.wait_until(lock, deadline, [this] { return connections_.empty(); });
}

} // namespace gameserver
