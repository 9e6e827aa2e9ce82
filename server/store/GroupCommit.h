#pragma once
// The one writer of the database. Callers on any thread hand it a piece of work and wait;
// its thread gathers every piece waiting at that moment into one transaction, commits it
// (one disk flush for the whole batch) and only then lets the callers go on. So an answer
// that follows a write always follows its commit, and many concurrent score uploads cost one
// flush together instead of one each. The batching itself is CommitBatcher's, as for the
// batched uploads on PostgreSQL; this is the SQLite transaction around it.

#include "server/store/CommitBatcher.h"
#include "server/store/SqliteConnection.h"
#include "server/store/StoreCounters.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace gameserver {

class GroupCommit {
public:
    // Runs inside the batch's transaction, in a savepoint of its own: returning false undoes
    // this piece alone and leaves the rest of the batch.
    using Work = std::function<bool(SqliteConnection&)>;

    // Takes the writing connection and starts the thread.
    explicit GroupCommit(std::unique_ptr<SqliteConnection> connection);
    // Finishes the waiting work, then stops the thread.
    ~GroupCommit();
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    // Runs the work in the next batch and returns when that batch is committed: true when the
    // work succeeded and is on disk, false when it failed or the batch could not be committed.
    bool run(Work work);

    // How many batches have been committed (for the benchmark's report).
    std::uint64_t batches() const;
    // The sizes of the batches committed so far.
    StoreCounters counters() const;

private:
    struct Pending {
        Work work;
        bool succeeded = false;
    };
    bool commitBatch(const std::vector<Pending*>& batch);

    std::unique_ptr<SqliteConnection> connection_;
    CommitBatcher<Pending> batcher_; // after the connection: stopped before it closes
};

} // namespace gameserver
