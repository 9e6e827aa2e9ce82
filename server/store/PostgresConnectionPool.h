#pragma once
// A fixed set of connections to one PostgreSQL database, handed out one at a time. A lease
// gives a connection to one caller until the lease ends; a broken connection is reset before
// it is handed out again. Safe from any thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct pg_conn;

namespace gameserver {

class PostgresConnectionPool {
public:
    // Opens `size` connections to the URL ("postgresql://user@host:port/database"); nothing,
    // and a log line naming the failure (never the URL's password), when one cannot be made.
    static std::unique_ptr<PostgresConnectionPool> open(const std::string& url, int size);
    ~PostgresConnectionPool();
    PostgresConnectionPool(const PostgresConnectionPool&) = delete;
    PostgresConnectionPool& operator=(const PostgresConnectionPool&) = delete;

    class Lease {
    public:
        Lease(PostgresConnectionPool& pool, pg_conn* connection) : pool_(&pool), connection_(connection) {}
        Lease(Lease&& other) noexcept : pool_(other.pool_), connection_(other.connection_) {
            other.connection_ = nullptr;
        }
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (connection_ != nullptr) pool_->giveBack(connection_);
        }
        pg_conn* get() const { return connection_; }
        // After a failed statement: when the connection has broken (the database restarted
        // or went away), makes it again. True when a new connection is ready for a retry.
        bool reconnect();
        // The names of the statements prepared on this connection so far; emptied whenever
        // the connection is made again (a new session has none).
        std::unordered_set<std::string>& preparedStatements() const { return pool_->prepared_.at(connection_); }

    private:
        PostgresConnectionPool* pool_;
        pg_conn* connection_;
    };

    // Waits for a free connection.
    Lease lease();

    // How often a caller had to wait for a free connection, and for how long in all.
    struct Waits {
        std::uint64_t count = 0;
        std::uint64_t micros = 0;
    };
    Waits waits() const { return {waitCount_.load(), waitMicros_.load()}; }

private:
    PostgresConnectionPool() = default;
    void giveBack(pg_conn* connection);

    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<pg_conn*> all_;
    std::vector<pg_conn*> idle_;
    // Per connection, filled at open and never rehashed after, so a lease reads its own entry
    // without the lock; only the lease's holder touches the set itself.
    std::unordered_map<pg_conn*, std::unordered_set<std::string>> prepared_;
    std::atomic<std::uint64_t> waitCount_{0};
    std::atomic<std::uint64_t> waitMicros_{0};
};

// The URL with any password replaced by "***", for log lines.
std::string redactedUrl(const std::string& url);

} // namespace gameserver
