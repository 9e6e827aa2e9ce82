#pragma once
// Keeps a second server off a database file that one is serving: each server holds its rank
// index in memory, so two on one file would each miss the other's scores.

#include <memory>
#include <string>

namespace gameserver {

class DatabaseLock {
public:
    // Takes the lock of the database file (an exclusive lock on "<path>.lock"); nothing and a
    // log line when another process holds it or the lock file cannot be made.
    static std::unique_ptr<DatabaseLock> take(const std::string& databasePath);
    ~DatabaseLock(); // releases it
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

private:
    explicit DatabaseLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};

} // namespace gameserver
