/*
 * Holds an exclusive flock on a file beside the database for as long as the object lives.
 */
#include "server/store/DatabaseLock.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace gameserver {

std::unique_ptr<DatabaseLock> DatabaseLock::take(const std::string& databasePath) {
    std::string path = databasePath + ".lock";
    int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        engine::log("store: cannot make %s: %s", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for its holder.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        engine::log("store: %s is in use by another server", databasePath.c_str());
        ::close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<DatabaseLock>(new DatabaseLock(descriptor));
}

// Closing the descriptor drops the lock; the file stays on disk for the next take.
DatabaseLock::~DatabaseLock() {
    ::close(descriptor_);
}

} // namespace gameserver
