#pragma once
// A fixed set of connections to one PostgreSQL database, handed out one at a time. A lease
// gives a connection to one caller until the lease ends; a broken connection is reset before
// it is handed out again. Safe from any thread.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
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

    private:
        PostgresConnectionPool* pool_;
        pg_conn* connection_;
    };

    // Waits for a free connection.
    Lease lease();

private:
    PostgresConnectionPool() = default;
    void giveBack(pg_conn* connection);

    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<pg_conn*> all_;
    std::vector<pg_conn*> idle_;
};

// The URL with any password replaced by "***", for log lines.
std::string redactedUrl(const std::string& url);

} // namespace gameserver
