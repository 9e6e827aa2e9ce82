#pragma once
// The state one CHttpClient shares with its transfer threads: the request queue of its worker
// with its mutex and condition, the response queue with its mutex, and whether the client
// that owns it still exists. Threads and queued main-thread functions hold it by shared
// pointer, so it outlives the client as long as any of them needs it.
//
// Release rule: a transfer thread never drops the last reference of a request or response.
// Everything it finishes with goes to the main thread, which runs the callback (when the
// client still exists) and drops the references there.

#include "net/HttpRequest.h"
#include "net/HttpResponse.h"
#include "net/TransferOptions.h"
#include "net/TransferThreads.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class CHttpClient;

class HttpClientCore : public IStopAtExit, public std::enable_shared_from_this<HttpClientCore> {
public:
    explicit HttpClientCore(CHttpClient* owner);

    // Main thread. Queues the request (taking a reference) and wakes the worker.
    void enqueue(CHttpRequest* request, const TransferOptions& options);
    // Main thread. Starts the worker unless it runs already.
    void startWorker();
    // Main thread. The owner is gone: no more callbacks; the worker ends after the requests
    // already queued.
    void detachOwner();
    // Main thread. Performs the request on a thread of its own.
    void startImmediate(CHttpRequest* request, const TransferOptions& options);

    void stopAtExit() override;

private:
    struct Queued {
        engine::RefPtr<CHttpRequest> request;
        TransferOptions options;
    };
    struct Finished {
        engine::RefPtr<CHttpResponse> response;
        engine::RefPtr<CHttpRequest> handoff;
    };
    void networkThread();
    // Main thread: takes the first finished transfer of the response queue and finishes it.
    void dispatchResponseCallbacks();
    // Main thread: the callback (when the owner still exists), then the response's reference
    // and the hand-off reference are dropped, in that order.
    void finish(Finished finished);

    std::atomic<CHttpClient*> owner_;
    std::mutex requestQueueMutex_;
    std::condition_variable_any queueCondition_;
    std::deque<Queued> requestQueue_;
    bool workerStarted_ = false;
    bool stopRequested_ = false;
    std::mutex responseQueueMutex_;
    std::deque<Finished> responseQueue_;
};
