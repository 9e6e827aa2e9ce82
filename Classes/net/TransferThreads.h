#pragma once
// The threads of the HTTP client: the queue workers and the one-request threads.
//
// Every transfer thread is started and kept here instead of being detached, so that none is
// still running when the program's static objects are destroyed: at exit the registry asks
// every running transfer to stop (libcurl's progress hook sees the flag), wakes the queue
// workers, and joins every thread. Threads that have ended are joined when the next one
// starts. A thread never touches a CHttpClient; it only holds the state it was given.

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

// Something the registry wakes at exit so that its thread can end (a queue worker).
class IStopAtExit {
  public:
    virtual ~IStopAtExit() = default;
    virtual void stopAtExit() = 0;
};

class TransferThreads {
  public:
    // Made on first use, after the main-thread queue and the log, so that it is destroyed
    // (and the threads joined) before them.
    static TransferThreads& getInstance();

    ~TransferThreads();
    TransferThreads(const TransferThreads&) = delete;
    TransferThreads& operator=(const TransferThreads&) = delete;

    // Runs the work on a new thread.
    void start(std::function<void()> work);
    // Woken at exit while it lives.
    void addStopAtExit(std::weak_ptr<IStopAtExit> target);
    // True once the program is exiting: transfers stop and workers leave.
    const std::atomic<bool>* exitingFlag() const { return &exiting_; }

  private:
    TransferThreads();
    struct Entry {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void joinFinished();

    std::mutex mutex_;
    std::list<Entry> threads_;
    std::list<std::weak_ptr<IStopAtExit>> stopTargets_;
    std::atomic<bool> exiting_{false};
};
