/*
 * Opens a fixed number of libpq connections up front and lends them out. all_ keeps the
 * connections for closing at the end, while idle_ holds those free to lend; lease() takes one from
 * idle_ and the end of the Lease puts it back through giveBack(). Leases point to the pool, so
 * they must end before it is destroyed.
 */
#include "server/store/PostgresConnectionPool.h"

#include "engine/base/Log.h"

#include <libpq-fe.h>

namespace gameserver {

std::string redactedUrl(const std::string& url) {
    const std::size_t scheme = url.find("://");
    const std::size_t at = url.find('@');
    if (scheme == std::string::npos || at == std::string::npos || at < scheme) return url;
    // The search starts past "://" so that it misses the scheme's own colon; "user:pw@host" then
    // becomes "user:***@host".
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
            // The connections made so far are closed by the pool's destructor.
            return nullptr;
        }
        // Quiet the server's notices ("relation already exists, skipping") in our log.
        PQsetNoticeProcessor(
            connection, [](void*, const char*) {}, nullptr);
        pool->all_.push_back(connection);
        pool->idle_.push_back(connection);
    }
    return pool;
}

PostgresConnectionPool::~PostgresConnectionPool() {
    for (PGconn* connection : all_) PQfinish(connection);
}

PostgresConnectionPool::Lease PostgresConnectionPool::lease() {
    std::unique_lock<std::mutex> lock(mutex_);
    freed_.wait(lock, [this] { return !idle_.empty(); });
    PGconn* connection = idle_.back();
    idle_.pop_back();
    // PQreset can block while it reconnects, so it runs unlocked and other threads can still take
    // and return connections.
    lock.unlock();
    if (PQstatus(connection) != CONNECTION_OK) PQreset(connection);
    return Lease(*this, connection);
}

void PostgresConnectionPool::giveBack(PGconn* connection) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        idle_.push_back(connection);
    }
    freed_.notify_one();
}

} // namespace gameserver
