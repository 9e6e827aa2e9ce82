/*
 * Opens a fixed set of libpq connections and lends each to one lease at a time. A lease takes a
 * connection from the idle list, waiting if there is none, and its destructor returns it through
 * giveBack, which wakes one waiter. The names of prepared statements are kept per connection and
 * must be cleared with each reset, because the server forgets them with the old session.
 */
#include "server/store/PostgresConnectionPool.h"

#include "engine/base/Log.h"

#include <libpq-fe.h>

#include <chrono>

namespace gameserver {

std::string redactedUrl(const std::string& url) {
    const std::size_t scheme = url.find("://");
    const std::size_t at = url.find('@');
    if (scheme == std::string::npos || at == std::string::npos || at < scheme) return url;
    const std::size_t colon = url.find(':', scheme + 3);
    if (colon == std::string::npos || colon > at) return url;
    return url.substr(0, colon + 1) + "***" + url.substr(at);
}

std::unique_ptr<PostgresConnectionPool> PostgresConnectionPool::open(const std::string& url, int size) {
    std::unique_ptr<PostgresConnectionPool> pool(new PostgresConnectionPool());
    for (int i = 0; i < size; ++i) {
        PGconn* connection = PQconnectdb(url.c_str());
        if (connection == nullptr || PQstatus(connection) != CONNECTION_OK) {
            engine::log("store: cannot connect to %s: %s", redactedUrl(url).c_str(),
                        connection != nullptr ? PQerrorMessage(connection) : "out of memory");
            if (connection != nullptr) PQfinish(connection);
            return nullptr;
        }
        // Quiet the server's notices ("relation already exists, skipping") in our log.
        PQsetNoticeProcessor(
            connection, [](void*, const char*) {}, nullptr);
        pool->all_.push_back(connection);
        pool->idle_.push_back(connection);
        // Indexing creates the empty entry that the later at() calls rely on.
        pool->prepared_[connection];
    }
    return pool;
}

PostgresConnectionPool::~PostgresConnectionPool() {
    for (PGconn* connection : all_) PQfinish(connection);
}

PostgresConnectionPool::Lease PostgresConnectionPool::lease() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (idle_.empty()) {
        const auto start = std::chrono::steady_clock::now();
        freed_.wait(lock, [this] { return !idle_.empty(); });
        waitCount_.fetch_add(1, std::memory_order_relaxed);
        waitMicros_.fetch_add(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                             std::chrono::steady_clock::now() - start)
                                                             .count()),
                              std::memory_order_relaxed);
    }
    PGconn* connection = idle_.back();
    idle_.pop_back();
    // PQreset blocks on the network, so it runs without the lock; the connection is already off
    // the idle list.
    lock.unlock();
    if (PQstatus(connection) != CONNECTION_OK) {
        PQreset(connection);
        prepared_.at(connection).clear();
    }
    return Lease(*this, connection);
}

bool PostgresConnectionPool::Lease::reconnect() {
    if (PQstatus(connection_) == CONNECTION_OK) return false; // the statement itself failed
    PQreset(connection_);
    preparedStatements().clear();
    return PQstatus(connection_) == CONNECTION_OK;
}

void PostgresConnectionPool::giveBack(PGconn* connection) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        idle_.push_back(connection);
    }
    freed_.notify_one();
}

} // namespace gameserver
