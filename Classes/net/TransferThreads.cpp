/*
 * Runs handed-over work on reusable threads and joins all of them when the registry is destroyed.
 * start() gives work to an idle thread or makes a new one; run() is the loop of each thread, which
 * executes its work without the lock and then waits for more until the idle time or the exit ends
 * it. One mutex guards the worker list, the stop targets and the flags of each worker, while
 * exiting_ is atomic so that a transfer can read it without the lock.
 */
#include "net/TransferThreads.h"

#include "manager/GameState.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/Director.h"

#include <chrono>

TransferThreads& TransferThreads::getInstance() {
    return *GameState::get().getOrMake<TransferThreads>(GameSlot::TRANSFER_THREADS, [] {
        // The Director and its main-thread queue receive what the threads hand over, and the
        // log hears from them: made first, they outlive this registry.
        engine::Director::getInstance();
        engine::MainThreadQueue::getInstance();
        engine::setLogSink(engine::setLogSink({}));
        return std::unique_ptr<TransferThreads>(new TransferThreads());
    });
}

TransferThreads::TransferThreads() = default;

TransferThreads::~TransferThreads() {
    std::list<std::weak_ptr<IStopAtExit>> targets;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        exiting_.store(true);
        targets.swap(stopTargets_);
        for (auto& worker : workers_)
            worker->wake.notify_one();
    }
    for (std::weak_ptr<IStopAtExit>& target : targets) {
        if (std::shared_ptr<IStopAtExit> live = target.lock()) live->stopAtExit();
    }
    // No thread starts any more (exiting), so the list only shrinks from here.
    std::list<std::unique_ptr<Worker>> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        all.swap(workers_);
    }
    for (auto& worker : all) {
        if (worker->thread.joinable()) worker->thread.join();
    }
}

void TransferThreads::start(std::function<void()> work) {
    joinEnded();
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& worker : workers_) {
        // Clearing waiting here, not in the woken thread, keeps a second start() from choosing
        // this worker again before it wakes.
        if (worker->waiting && !worker->work && !worker->ended) {
            worker->work = std::move(work);
            worker->waiting = false;
            worker->wake.notify_one();
            return;
        }
    }
    auto worker = std::make_unique<Worker>();
    worker->work = std::move(work);
    Worker* raw = worker.get();
    workers_.push_back(std::move(worker));
    // The lock is still held, so run() blocks on its first line until the thread member is
    // assigned; joinEnded() therefore never sees a half-made worker.
    raw->thread = std::thread([this, raw] { run(raw); });
}

void TransferThreads::run(Worker* worker) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (worker->work) {
            std::function<void()> work = std::move(worker->work);
            worker->work = nullptr;
            lock.unlock();
            work();
            // The work's captures go with it, before the thread waits again.
            work = nullptr;
            lock.lock();
            continue;
        }
        // Checked only after the work, so work already handed over still runs at exit.
        if (exiting_.load()) break;
        worker->waiting = true;
        const bool woken = worker->wake.wait_for(lock, std::chrono::seconds(IDLE_SECONDS), [&] {
            return static_cast<bool>(worker->work) || exiting_.load();
        });
        worker->waiting = false;
        // wait_for returns the predicate's value, so work that arrives just as the time runs out
        // still counts as woken and is not lost.
        if (!woken) break;
    }
    worker->ended = true;
}

void TransferThreads::addStopAtExit(std::weak_ptr<IStopAtExit> target) {
    std::lock_guard<std::mutex> lock(mutex_);
    stopTargets_.remove_if([](const std::weak_ptr<IStopAtExit>& entry) { return entry.expired(); });
    stopTargets_.push_back(std::move(target));
}

void TransferThreads::joinEnded() {
    std::list<std::unique_ptr<Worker>> ended;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            if ((*it)->ended) {
                // The iterator steps on before splice moves its node into the other list.
                ended.splice(ended.end(), workers_, it++);
            } else {
                ++it;
            }
        }
    }
    // Joined without the lock.
    for (auto& worker : ended)
        worker->thread.join();
}
