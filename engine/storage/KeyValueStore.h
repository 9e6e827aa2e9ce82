#pragma once
// The persistent key-value store: bool, int, float and string entries with defaults, kept in
// one SQLite file in the writable directory. Player data and settings live here.
//
// Durability. Every set or delete is one committed SQLite transaction by the time it returns,
// so a process killed at any moment afterwards keeps it, and a kill during the write leaves
// the entry either old or new, never torn. The file runs in WAL mode with synchronous=NORMAL:
// a commit appends to the write-ahead log without waiting for the disk, which keeps writes
// quick and is safe against the process dying; only a crash of the whole machine or a power
// cut may lose the writes since the last flush() or automatic checkpoint (never tearing them).
// flush() forces everything to the disk.
//
// Reads never touch the file: every entry is mirrored in memory when the store opens and
// the mirror is updated by each write.
//
// Damage. A file that is not a SQLite database, fails SQLite's integrity check or holds a
// table of another shape is logged, renamed to "<file>.damaged-<date>-<time>" (its log beside
// it with the same suffix and "-wal") and replaced by a fresh store, into which every entry
// that can still be read from the damaged copy is written back. What happened is kept as a
// damage report until someone takes it (the game tells the player once).
//
// Batches. A Batch groups the writes made while it lives (from any caller of this store) and
// commits them in one SQLite transaction when it ends: a process killed at any moment keeps
// all of them or none. Inside a batch a set returns true once the change is held for it; the
// batch's commit tells whether the file took them. A batch the file refuses leaves its
// changes unsaved in memory, as a refused single write does.
//
// One game per folder. While the store is open for writing it holds an exclusive lock on
// "<file>.lock" (engine/storage/StoreLock.h). When another running game holds it, the store
// reads the file but writes nothing to it (each write is refused and tried again later, as in
// a folder that refuses writes), and isInUseElsewhere() says so.
//
// A folder that refuses writes (read-only, disk full). When the file cannot be opened for
// writing, its entries are read if it can be read at all, and the store keeps working in
// memory. A set or delete the file does not take is logged, reported false, and kept in
// memory as a change still to save; every later set, delete or flush tries again (opening the
// file first when it was not open), and once the file takes writes again the changes it
// refused follow. Changes still unsaved when the store closes are lost (and logged): the file
// then holds the last values it took, never fewer.
//
// A value read as a type other than the one it was written as follows the rules in
// engine/storage/StoredValue.h (for example an int 3 read as a string gives "3", the string
// "abc" read as an int gives the default).
//
// Thread-safe: every function takes the store's lock.

#include "engine/storage/StoreLock.h"
#include "engine/storage/StoredValue.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace engine {

// What opening a damaged store file found and did.
struct StoreDamageReport {
    std::string damagedCopy; // where the damaged file was kept (empty when it could not be moved)
    int entriesRecovered = 0;
};

class KeyValueStore {
public:
    // The store file's name inside the writable directory.
    static constexpr const char* kFileName = "game_store.sqlite";

    // The store in the writable directory, opened on first use.
    static KeyValueStore& getInstance();

    // A store on the given file path; for tools, tests and benchmarks. Opens at once.
    explicit KeyValueStore(std::string filePath);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool getBoolForKey(const std::string& key);
    bool getBoolForKey(const std::string& key, bool defaultValue);
    int getIntegerForKey(const std::string& key);
    int getIntegerForKey(const std::string& key, int defaultValue);
    float getFloatForKey(const std::string& key);
    float getFloatForKey(const std::string& key, float defaultValue);
    std::string getStringForKey(const std::string& key);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue);

    // Each returns true once the entry is committed to the file. On failure (logged) the
    // entry still changes in memory for the rest of the session, is saved by a later write
    // that succeeds, and false is returned.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setFloatForKey(const std::string& key, float value);
    bool setStringForKey(const std::string& key, const std::string& value);

    // Removes the entry (a later read gives the default). True when the file no longer holds
    // it, including when it never did.
    bool deleteValueForKey(const std::string& key);

    // True when an entry of any kind exists for the key.
    bool hasKey(const std::string& key);

    // Saves the changes still unsaved, writes the log into the main file and waits for the
    // disk, so that the entries survive a power cut too. True on success.
    bool flush();

    // Closes the file. The next call of any other function opens the store again, at the
    // writable directory of that moment for the shared instance (tests point it at a fresh
    // folder in between).
    void close();
    // Closes and opens again at once; what a restart of the game would see.
    void reopen();

    // The writes made while a Batch lives reach the file together, in one transaction, when
    // it ends (or at commit()). Batches nest: the outermost one commits. Keep one short: it
    // holds the changes of every caller of the store until it ends.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Ends the batch now; true when the file took every change of it (an inner batch:
        // true, the outermost one decides).
        bool commit();

    private:
        KeyValueStore* store_;
        bool ended_ = false;
    };

    // True while another running game holds this store's folder (the store then writes
    // nothing to the file). Opens the store when it is not open.
    bool isInUseElsewhere();

    // The report of a damaged file found when the store opened, handed out once; none when the
    // file was whole.
    std::optional<StoreDamageReport> takeDamageReport();

    // The file in use (empty for the shared instance before its first use).
    std::string filePath();
    // False while the store runs in memory only because the file could not be opened for
    // writing (the next set, delete or flush tries again).
    bool isPersistent();

private:
    struct Connection;
    KeyValueStore(); // the shared instance: path from the writable directory

    void ensureOpenLocked();
    void openLocked();
    void closeLocked();
    // Opens the file for writing into connection_ and loads its entries into `loaded`; a
    // damaged file is set aside for an empty one. False (logged) when it cannot be written.
    bool connectLocked(std::unordered_map<std::string, StoredValue>& loaded);
    // Without a connection, tries connectLocked again and keeps this session's unsaved changes
    // over what the file holds. True when connected.
    bool reconnectLocked();
    const StoredValue* findLocked(const std::string& key);
    // Sets (or, given no value, deletes) the entry in memory and in the file.
    bool storeLocked(const std::string& key, const StoredValue* value);
    // Writes one unsaved change to the file; true (and no longer unsaved) when it took it.
    bool writeUnsavedLocked(const std::string& key);
    // Writes every unsaved change in one transaction; true (none unsaved) when the file took it.
    bool commitUnsavedLocked();

    std::mutex mutex_;
    bool followsWritableDir_ = false;
    bool open_ = false;
    std::string filePath_;
    std::unique_ptr<Connection> connection_; // null when in memory only
    std::unordered_map<std::string, StoredValue> entries_;
    // Changes the file has not taken yet, by key; no value means deleted.
    std::unordered_map<std::string, std::optional<StoredValue>> unsaved_;
    // Open batches; while above 0 writes wait in unsaved_ for the outermost batch's end.
    int batchDepth_ = 0;
    StoreLock lock_;
    bool inUseElsewhere_ = false;
    std::optional<StoreDamageReport> damageReport_;
};

} // namespace engine
