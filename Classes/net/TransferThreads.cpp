#include "net/TransferThreads.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/Director.h"

TransferThreads& TransferThreads::getInstance() {
    // The Director and its main-thread queue receive what the threads hand over, and the log
    // hears from them: make those first so that they outlive this registry.
    static bool servicesReady = [] {
        engine::Director::getInstance();
        engine::MainThreadQueue::getInstance();
        engine::setLogSink(engine::setLogSink({}));
        return true;
    }();
    (void)servicesReady;
    static TransferThreads threads;
    return threads;
}

TransferThreads::TransferThreads() = default;

TransferThreads::~TransferThreads() {
    exiting_.store(true);
    std::list<Entry> running;
    std::list<std::weak_ptr<IStopAtExit>> targets;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running.swap(threads_);
        targets.swap(stopTargets_);
    }
    for (std::weak_ptr<IStopAtExit>& target : targets) {
        if (std::shared_ptr<IStopAtExit> live = target.lock()) live->stopAtExit();
    }
    for (Entry& entry : running) {
        if (entry.thread.joinable()) entry.thread.join();
    }
}

void TransferThreads::start(std::function<void()> work) {
    joinFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([work = std::move(work), done]() mutable {
        work();
        // The work's captures go with it, before the thread counts as finished.
        work = nullptr;
        done->store(true);
    });
    std::lock_guard<std::mutex> lock(mutex_);
    threads_.push_back(Entry{std::move(thread), std::move(done)});
}

void TransferThreads::addStopAtExit(std::weak_ptr<IStopAtExit> target) {
    std::lock_guard<std::mutex> lock(mutex_);
    stopTargets_.remove_if([](const std::weak_ptr<IStopAtExit>& entry) { return entry.expired(); });
    stopTargets_.push_back(std::move(target));
}

void TransferThreads::joinFinished() {
    std::list<Entry> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = threads_.begin(); it != threads_.end();) {
            if (it->done->load()) {
                finished.splice(finished.end(), threads_, it++);
            } else {
                ++it;
            }
        }
    }
    for (Entry& entry : finished)
        entry.thread.join();
}
