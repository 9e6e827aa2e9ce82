/*
 * Lends connections from an idle list and takes them back when a lease ends, so their prepared
 * statements are reused.
 */
#include "server/store/SqliteReaderPool.h"

namespace gameserver {

SqliteReaderPool::Lease::~Lease() {
    if (!connection_) return;
    std::lock_guard lock(pool_.mutex_);
    pool_.idle_.push_back(std::move(connection_));
}

SqliteReaderPool::Lease SqliteReaderPool::lease() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    // Opened after the lock is released, so other threads need not wait.
    return Lease(*this, SqliteConnection::open(path_, false));
}

} // namespace gameserver
