#pragma once
// Reading connections to one database file, lent to one thread at a time. In WAL mode every
// reader sees the last committed state without waiting for the writer.

#include "server/store/SqliteConnection.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace gameserver {

class SqliteReaderPool {
public:
    explicit SqliteReaderPool(std::string path) : path_(std::move(path)) {}

    // A connection for the lease's life: returned to the pool when the lease ends.
    class Lease {
    public:
        Lease(SqliteReaderPool& pool, std::unique_ptr<SqliteConnection> connection)
            : pool_(pool), connection_(std::move(connection)) {}
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        // False when no connection could be opened.
        explicit operator bool() const { return connection_ != nullptr; }
        SqliteConnection& operator*() const { return *connection_; }
        SqliteConnection* operator->() const { return connection_.get(); }

    private:
        SqliteReaderPool& pool_;
        std::unique_ptr<SqliteConnection> connection_;
    };

    // Lends an idle connection, opening a new one when none is idle.
    Lease lease();

private:
    std::string path_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<SqliteConnection>> idle_;
};

} // namespace gameserver
