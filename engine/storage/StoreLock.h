#pragma once
// The exclusive hold of one game on its player folder: an flock on a lock file beside the
// store. Two games on one folder would each keep their own copy of the entries in memory and
// overwrite each other's coins; the second one finds the lock taken and must not write. The
// operating system drops the lock when the holder ends, however it ends (SIGKILL included),
// so a killed game never leaves its folder locked.
//
// The lock belongs to the open file description: a child forked while it is held shares it
// until it execs (the file is opened close-on-exec). Not thread-safe; the store guards it.

#include <string>

namespace engine {

class StoreLock {
public:
    enum class Outcome { Held,           // this process holds the folder
                         TakenElsewhere, // another running game holds it
                         Unavailable };  // no lock file could be made (a read-only folder)

    StoreLock() = default;
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Takes the lock on `lockPath` without waiting (held already: Held at once).
    Outcome acquire(const std::string& lockPath);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace engine
