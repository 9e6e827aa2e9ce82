/*
 * Carries requests from the main thread to transfer threads and results back. Queued requests go
 * through requestQueue_ to one worker, which puts each result in responseQueue_ and asks the
 * Director to dispatch it; immediate ones skip both queues and use a thread of their own. Both
 * paths end in finish on the main thread. Each thread holds a shared reference to the core, so the
 * core outlives its client while work remains.
 */
#include "net/HttpClientCore.h"

#include "engine/core/Director.h"
#include "net/CurlTransfer.h"

HttpClientCore::HttpClientCore(CHttpClient* owner) : owner_(owner) {}

void HttpClientCore::enqueue(CHttpRequest* request, const TransferOptions& options) {
    {
        std::lock_guard<std::mutex> lock(requestQueueMutex_);
        requestQueue_.push_back(Queued{engine::RefPtr<CHttpRequest>(request), options});
    }
    queueCondition_.notify_one();
}

void HttpClientCore::startWorker() {
    {
        std::lock_guard<std::mutex> lock(requestQueueMutex_);
        if (workerStarted_) return;
        workerStarted_ = true;
    }
    TransferThreads& threads = TransferThreads::getInstance();
    // Registered weakly, so the exit list does not keep the core alive; the thread's lambda does.
    threads.addStopAtExit(weak_from_this());
    threads.start([core = shared_from_this()] { core->networkThread(); });
}

void HttpClientCore::detachOwner() {
    // finish runs on the main thread and reads this pointer, so clearing it there stops callbacks
    // at once, even for results already waiting.
    owner_.store(nullptr);
    {
        std::lock_guard<std::mutex> lock(requestQueueMutex_);
        stopRequested_ = true;
    }
    queueCondition_.notify_one();
}

void HttpClientCore::stopAtExit() {
    {
        std::lock_guard<std::mutex> lock(requestQueueMutex_);
        stopRequested_ = true;
    }
    queueCondition_.notify_one();
}

void HttpClientCore::startImmediate(CHttpRequest* request, const TransferOptions& options) {
    engine::RefPtr<CHttpRequest> handoff(request);
    TransferThreads& threads = TransferThreads::getInstance();
    const std::atomic<bool>* exiting = threads.exitingFlag();
    threads.start(
        [core = shared_from_this(), handoff = std::move(handoff), options, exiting]() mutable {
            // networkThreadAlone: one response, a zeroed error buffer of its own, the transfer.
            engine::RefPtr<CHttpResponse> response;
            {
                auto* made = new CHttpResponse(handoff.get());
                response = made;
                made->release();
            }
            performTransfer(response.get(), options, exiting);
            Finished finished{std::move(response), std::move(handoff)};
            engine::Director::getInstance()->performFunctionInMainThread(
                [core, finished = std::move(finished)]() mutable {
                    core->finish(std::move(finished));
                });
        });
}

void HttpClientCore::networkThread() {
    const std::atomic<bool>* exiting = TransferThreads::getInstance().exitingFlag();
    for (;;) {
        Queued next;
        {
            std::unique_lock<std::mutex> lock(requestQueueMutex_);
            // With two requests left at a stop, the queue is not empty, so the loop performs both
            // before it finds the queue empty and ends. At program exit it ends before taking
            // either, and both stay queued.
            queueCondition_.wait(lock, [this] { return !requestQueue_.empty() || stopRequested_; });
            // Requests queued before the stop still run, unless the program is exiting.
            if (requestQueue_.empty() || exiting->load()) break;
            next = std::move(requestQueue_.front());
            requestQueue_.pop_front();
        }
        engine::RefPtr<CHttpResponse> response;
        {
            auto* made = new CHttpResponse(next.request.get());
            response = made;
            made->release();
        }
        performTransfer(response.get(), next.options, exiting);
        {
            std::lock_guard<std::mutex> lock(responseQueueMutex_);
            responseQueue_.push_back(Finished{std::move(response), std::move(next.request)});
        }
        // One dispatch per response, in the order finished.
        engine::Director::getInstance()->performFunctionInMainThread(
            [core = shared_from_this()] { core->dispatchResponseCallbacks(); });
    }
    // What is left (only at exit) is released on the main thread, never here.
    std::deque<Queued> left;
    {
        std::lock_guard<std::mutex> lock(requestQueueMutex_);
        left.swap(requestQueue_);
    }
    if (!left.empty()) {
        // The worker may still hold this pointer when the function runs, so the function clears
        // the deque itself instead of relying on the last holder to do it.
        auto held = std::make_shared<std::deque<Queued>>(std::move(left));
        engine::Director::getInstance()->performFunctionInMainThread([held] { held->clear(); });
    }
}

void HttpClientCore::dispatchResponseCallbacks() {
    Finished finished;
    {
        std::lock_guard<std::mutex> lock(responseQueueMutex_);
        if (responseQueue_.empty()) return;
        finished = std::move(responseQueue_.front());
        responseQueue_.pop_front();
    }
    // The lock is already released here, so a callback that takes long does not hold up the
    // worker.
    finish(std::move(finished));
}

void HttpClientCore::finish(Finished finished) {
    CHttpClient* client = owner_.load();
    CHttpRequest* request = finished.handoff.get();
    if (client != nullptr && request != nullptr && request->getCallback()) {
        request->getCallback()(client, finished.response.get());
    }
    // Released even when the callback was skipped, and only after it has returned, since it is
    // given a plain pointer to the response.
    finished.response = nullptr;
    finished.handoff = nullptr;
}
