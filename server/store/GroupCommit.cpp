#include "server/store/GroupCommit.h"

#include "engine/base/Log.h"

namespace gameserver {

namespace {
// A bound on one batch keeps the wait of its first caller short under a flood of uploads.
constexpr std::size_t kMaxBatch = StoreCounters::kBatchBounds.back();
} // namespace

struct GroupCommit::Pending {
    Work work;
    bool finished = false;
    bool succeeded = false;
};

GroupCommit::GroupCommit(std::unique_ptr<SqliteConnection> connection)
    : connection_(std::move(connection)), thread_([this] { loop(); }) {}

GroupCommit::~GroupCommit() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

bool GroupCommit::run(Work work) {
    Pending pending;
    pending.work = std::move(work);
    std::unique_lock lock(mutex_);
    if (stopping_) return false;
    waiting_.push_back(&pending);
    wake_.notify_one();
    done_.wait(lock, [&] { return pending.finished; });
    return pending.succeeded;
}

std::uint64_t GroupCommit::batches() const {
    std::lock_guard lock(mutex_);
    return counters_.batches;
}

StoreCounters GroupCommit::counters() const {
    std::lock_guard lock(mutex_);
    return counters_;
}

void GroupCommit::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return; // stopping, and nothing is left to write
        std::deque<Pending*> batch;
        while (!waiting_.empty() && batch.size() < kMaxBatch) {
            batch.push_back(waiting_.front());
            waiting_.pop_front();
        }
        lock.unlock();
        commitBatch(batch);
        lock.lock();
        counters_.countBatch(batch.size());
        for (Pending* pending : batch)
            pending->finished = true;
        done_.notify_all();
    }
}

void GroupCommit::commitBatch(std::deque<Pending*>& batch) {
    SqliteConnection& db = *connection_;
    if (!db.execute("BEGIN IMMEDIATE")) return; // every piece fails: succeeded stays false
    for (Pending* pending : batch) {
        db.execute("SAVEPOINT piece");
        pending->succeeded = pending->work(db);
        if (!pending->succeeded) db.execute("ROLLBACK TO piece");
        db.execute("RELEASE piece");
    }
    if (!db.execute("COMMIT")) {
        engine::log("store: a batch of %zu writes could not be committed", batch.size());
        db.execute("ROLLBACK");
        for (Pending* pending : batch)
            pending->succeeded = false;
    }
}

} // namespace gameserver
