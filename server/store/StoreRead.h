#pragma once
// What a read of one record found: the record, no such record, or no answer at all. A store
// that could not be asked (the database is down or restarting) is not the same as one that
// answered "none": a missing session means "log in again", a missing player means "no such
// player" or a new guest account, an unreachable store means "try later" and nothing else.

#include <optional>
#include <utility>

namespace gameserver {

enum class Lookup { Found,
                    Missing,
                    Unavailable };

// Reads like an optional (true and dereferenced only when found), so a caller that asks only
// "found?" stays short; one that acts on "not found" asks unavailable() first.
template <typename Record> class StoreRead {
public:
    // The store failed: the default, so a read that returns early says "no answer".
    StoreRead() = default;
    StoreRead(Record record) : lookup_(Lookup::Found), record_(std::move(record)) {}
    static StoreRead missing() {
        StoreRead read;
        read.lookup_ = Lookup::Missing;
        return read;
    }

    Lookup lookup() const { return lookup_; }
    bool unavailable() const { return lookup_ == Lookup::Unavailable; }
    explicit operator bool() const { return lookup_ == Lookup::Found; }
    Record& operator*() { return *record_; }
    const Record& operator*() const { return *record_; }
    Record* operator->() { return &*record_; }
    const Record* operator->() const { return &*record_; }

private:
    Lookup lookup_ = Lookup::Unavailable;
    std::optional<Record> record_;
};

} // namespace gameserver
