#pragma once
// Gathers writes from callers on any thread into batches, one transaction each. Callers hand
// over a piece of work and wait; a writer thread takes every piece waiting at that moment (up
// to a bound), hands the batch to the backend's commit, and only after that commit returns
// lets the batch's callers go on: so an answer that follows a write always follows its
// commit, and many concurrent uploads pay one flush together instead of one each. A batch
// that does not commit answers every caller in it with whatever the commit left in its piece
// (the backend marks them failed).
//
// Each caller waits on a signal of its own, so a commit wakes its batch's callers and no one
// else: the callers still queued for the next batch sleep on.

#include "server/store/StoreCounters.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace gameserver {

// Piece is the backend's record of one caller's work and its answer.
template <typename Piece> class CommitBatcher {
public:
    // Runs the batch as one transaction and writes each piece's answer into it; true when the
    // batch committed (only committed batches are counted).
    using Commit = std::function<bool(const std::vector<Piece*>& batch)>;

    // Starts `writers` threads (at least one) committing batches of at most `maxBatch` pieces.
    CommitBatcher(int writers, std::size_t maxBatch, Commit commit)
        : maxBatch_(std::max<std::size_t>(maxBatch, 1)), commit_(std::move(commit)) {
        for (int i = 0; i < std::max(writers, 1); ++i) writers_.emplace_back([this] { loop(); });
    }
    // Finishes the waiting pieces, then stops the writers.
    ~CommitBatcher() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& writer : writers_) writer.join();
    }
    CommitBatcher(const CommitBatcher&) = delete;
    CommitBatcher& operator=(const CommitBatcher&) = delete;

    // Puts the piece in the next batch and returns once that batch's commit has returned: its
    // answer is then in the piece. False, the piece untouched, when the writers are stopping.
    bool submit(Piece& piece) {
        Waiting waiting{&piece};
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return false;
            queue_.push_back(&waiting);
        }
        wake_.notify_one();
        std::unique_lock answered(waiting.mutex);
        waiting.answered.wait(answered, [&] { return waiting.finished; });
        return true;
    }

    // The batches committed so far and their sizes.
    StoreCounters counters() const {
        std::lock_guard lock(mutex_);
        return counters_;
    }

private:
    // A caller in the queue, on its own stack: gone as soon as it is told its batch is done.
    // Its own lock, not the queue's: a woken caller does not wait for the queue's lock again,
    // and the writer tells it under that lock, so the caller cannot see `finished` and be gone
    // before the signal is given. (A semaphore would do the same, but its waiter spins and
    // yields first, which costs the cores the front and the clients need.)
    struct Waiting {
        Piece* piece;
        std::mutex mutex;
        std::condition_variable answered;
        bool finished = false;
    };

    void loop() {
        std::vector<Waiting*> taken;
        std::vector<Piece*> batch;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return; // stopping, and nothing is left to write
            taken.clear();
            batch.clear();
            while (!queue_.empty() && taken.size() < maxBatch_) {
                taken.push_back(queue_.front());
                batch.push_back(queue_.front()->piece);
                queue_.pop_front();
            }
            lock.unlock();
            const bool committed = commit_(batch);
            // Counted before anyone is told: a caller that goes on and reads the figures
            // finds its own batch in them.
            if (committed) {
                lock.lock();
                counters_.countBatch(batch.size());
                lock.unlock();
            }
            // Each caller is told at once; the next batch is taken after.
            for (Waiting* waiting : taken) {
                std::lock_guard told(waiting->mutex);
                waiting->finished = true;
                waiting->answered.notify_one();
            }
            lock.lock();
        }
    }

    const std::size_t maxBatch_;
    const Commit commit_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Waiting*> queue_;
    bool stopping_ = false;
    StoreCounters counters_;
    std::vector<std::thread> writers_; // last: started once everything above is ready
};

} // namespace gameserver
