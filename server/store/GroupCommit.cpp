/*
 * Runs callers' writes inside shared SQLite transactions. run() keeps a Pending on its own stack
 * and blocks in the batcher, whose single writer thread calls commitBatch; that sets each piece's
 * succeeded flag, which run() reads once it is let go.
 */
#include "server/store/GroupCommit.h"

#include "engine/base/Log.h"

namespace gameserver {

namespace {
// A bound on one batch keeps the wait of its first caller short under a flood of uploads.
constexpr std::size_t kMaxBatch = StoreCounters::kBatchBounds.back();
} // namespace

GroupCommit::GroupCommit(std::unique_ptr<SqliteConnection> connection)
    : connection_(std::move(connection)),
      batcher_(1, kMaxBatch, [this](const std::vector<Pending*>& batch) { return commitBatch(batch); }) {}

GroupCommit::~GroupCommit() = default;

bool GroupCommit::run(Work work) {
    Pending pending{std::move(work)};
    return batcher_.submit(pending) && pending.succeeded;
}

std::uint64_t GroupCommit::batches() const { return batcher_.counters().batches; }

StoreCounters GroupCommit::counters() const { return batcher_.counters(); }

bool GroupCommit::commitBatch(const std::vector<Pending*>& batch) {
    SqliteConnection& db = *connection_;
    if (!db.run("BEGIN IMMEDIATE")) return false; // every piece fails: succeeded stays false
    for (Pending* pending : batch) {
        db.run("SAVEPOINT piece");
        pending->succeeded = pending->work(db);
        // ROLLBACK TO undoes the piece but leaves its savepoint open, so the RELEASE below is
        // needed either way.
        if (!pending->succeeded) db.run("ROLLBACK TO piece");
        db.run("RELEASE piece");
    }
    if (!db.run("COMMIT")) {
        engine::log("store: a batch of %zu writes could not be committed", batch.size());
        db.run("ROLLBACK");
        // Pieces that had succeeded were undone with the rest, so their flags must be cleared.
        for (Pending* pending : batch) pending->succeeded = false;
        return false;
    }
    return true;
}

} // namespace gameserver
