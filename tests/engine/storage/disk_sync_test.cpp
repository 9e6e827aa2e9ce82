// What the store asks of the disk. A file system shim below SQLite counts the syncs of the
// main file and of its log: flush() must wait for the disk on both, or a power cut after it
// still loses entries (a store opened with synchronous=OFF never syncs at all).
#include "engine/storage/KeyValueStore.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace {

using engine::KeyValueStore;

// The default file system of SQLite with every file's sync counted by kind of file. Installed
// as the default for the lifetime of the object, so that the store opens through it.
class SyncCountingFileSystem {
public:
    // Starts from a copy of the default file system, so everything except opening a file goes on
    // as before. SQLite keeps the address of vfs_ once it is registered, which is why the object
    // must not be copied.
    SyncCountingFileSystem() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "sync-counting";
        // SQLite allocates this many bytes for each file it opens, so the size must cover our
        // header and the real file's state behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    // Every connection opened through this object must be closed first, since open files point
    // into it. The real file system then becomes the default again for later tests.
    ~SyncCountingFileSystem() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    SyncCountingFileSystem(const SyncCountingFileSystem&) = delete;
    SyncCountingFileSystem& operator=(const SyncCountingFileSystem&) = delete;

    // Raised on each sync request, including one that fails, and read directly by the test.
    int mainFileSyncs = 0;
    int logSyncs = 0;

private:
    // Our header, then the real file's own state right after it.
    struct File {
        // Must come first: SQLite handles the file as a sqlite3_file*, and the casts in realOf and
        // open rely on both having the same address.
        sqlite3_file base;
        sqlite3_file* real;
        int* syncs; // the counter of this kind of file, or null
    };

    static sqlite3_file* realOf(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<SyncCountingFileSystem*>(vfs->pAppData);
        auto* ours = reinterpret_cast<File*>(file);
        // Leaves base.pMethods null, which tells SQLite that there is nothing to close if opening
        // fails, and syncs null for the kinds of file that aren't counted.
        std::memset(ours, 0, sizeof(File));
        ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
        if (flags & SQLITE_OPEN_MAIN_DB) ours->syncs = &self->mainFileSyncs;
        if (flags & SQLITE_OPEN_WAL) ours->syncs = &self->logSyncs;
        // The real file system gets its own structure, not our copy, because pAppData in the copy
        // points to this object.
        const int code = self->real_->xOpen(self->real_, name, ours->real, flags, outFlags);
        // Null methods mean that the real file was not opened and needs no xClose. If they are
        // set, even beside an error code, our methods must be installed so that the close reaches
        // the real file.
        if (ours->real->pMethods == nullptr) return code;
        // One table serves all files, as each lambda finds its file through its argument. The
        // lambdas capture nothing, which lets them convert to the plain function pointers SQLite
        // expects.
        self->methods_ = *ours->real->pMethods;
        // The methods below go up to version 3. A higher number would let SQLite call later ones
        // that still belong to the real file system and would be given our file instead of its
        // own.
        self->methods_.iVersion = std::min(self->methods_.iVersion, 3);
        self->methods_.xClose = [](sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); };
        self->methods_.xRead = [](sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
            return realOf(f)->pMethods->xRead(realOf(f), out, amount, offset);
        };
        self->methods_.xWrite = [](sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
            return realOf(f)->pMethods->xWrite(realOf(f), in, amount, offset);
        };
        self->methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return realOf(f)->pMethods->xTruncate(realOf(f), size);
        };
        self->methods_.xSync = [](sqlite3_file* f, int syncFlags) {
            // The one method that does more than pass the call on. Files without a counter are
            // still synced.
            if (int* syncs = reinterpret_cast<File*>(f)->syncs) ++*syncs;
            return realOf(f)->pMethods->xSync(realOf(f), syncFlags);
        };
        self->methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return realOf(f)->pMethods->xFileSize(realOf(f), size);
        };
        self->methods_.xLock = [](sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); };
        self->methods_.xUnlock = [](sqlite3_file* f, int level) {
            return realOf(f)->pMethods->xUnlock(realOf(f), level);
        };
        self->methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
        };
        self->methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
        };
        self->methods_.xSectorSize = [](sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); };
        self->methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
        };
        // The four shared memory methods arrived with version 2. WAL mode keeps the index of its
        // log there, so connections depend on them.
        self->methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
        };
        self->methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int lockFlags) {
            return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, lockFlags);
        };
        self->methods_.xShmBarrier = [](sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); };
        self->methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
        };
        // xFetch and xUnfetch serve memory-mapped reads and are the version 3 part of the table.
        self->methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
            return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
        };
        self->methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
            return realOf(f)->pMethods->xUnfetch(realOf(f), offset, page);
        };
        // From here on SQLite reaches the file through the forwarding methods.
        ours->base.pMethods = &self->methods_;
        return code;
    }

    // Owned by SQLite; kept to forward opens and to restore the default.
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    // Open files point at this table, so it has to live as long as they do.
    sqlite3_io_methods methods_{};
};

TEST(StoreDurability, FlushWaitsForTheDiskOnTheLogAndTheMainFile) {
    testsupport::TempDir dir;
    // Declared before the store for two reasons: it must be the default when the store opens its
    // file, and it must be destroyed after the store has closed it.
    SyncCountingFileSystem disk;
    KeyValueStore store(dir.file("store.sqlite"));
    ASSERT_TRUE(store.isPersistent());
    // The two writes give flush something to move. With nothing in the log there would be no need
    // to sync.
    ASSERT_TRUE(store.setIntegerForKey("userdata_coin", 120));
    ASSERT_TRUE(store.setStringForKey("name", "player"));

    // Opening the store and writing to it may already have synced, so only the increase during
    // flush counts.
    const int logBefore = disk.logSyncs;
    const int mainBefore = disk.mainFileSyncs;
    ASSERT_TRUE(store.flush());
    EXPECT_GT(disk.logSyncs, logBefore) << "the log reaches the disk before it is copied over";
    EXPECT_GT(disk.mainFileSyncs, mainBefore) << "the main file reaches the disk before flush returns";
}

} // namespace
