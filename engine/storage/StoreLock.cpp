/*
 * Takes and drops a non-blocking flock; fd_ is set only once the lock is won, so a failed acquire
 * can be retried.
 */
#include "engine/storage/StoreLock.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

StoreLock::~StoreLock() { release(); }

StoreLock::Outcome StoreLock::acquire(const std::string& lockPath) {
    // Opening the same file again would conflict with this object's own lock and give
    // TakenElsewhere.
    if (fd_ >= 0) return Outcome::Held;
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        logTagged("KeyValueStore", "no lock file %s: %s", lockPath.c_str(), std::strerror(errno));
        return Outcome::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Outcome::TakenElsewhere;
        logTagged("KeyValueStore", "cannot lock %s: %s", lockPath.c_str(), std::strerror(error));
        return Outcome::Unavailable;
    }
    fd_ = fd;
    return Outcome::Held;
}

void StoreLock::release() {
    // Lets the destructor follow an explicit release without closing a reused descriptor number.
    if (fd_ < 0) return;
    ::close(fd_); // closing the last descriptor of the file drops the lock
    fd_ = -1;
}

} // namespace engine
