#pragma once
// The threads of the HTTP client: the queue workers and the one-request threads.
//
// start(work) runs the work at once on a thread of its own: a thread that has finished its
// last work and waits (for up to IDLE_SECONDS) takes it, otherwise a new thread starts. So a
// request never waits behind another one, and a burst of requests does not pay a thread
// start each.
//
// Every thread is kept here instead of being detached, so that none is still running when
// the registry goes with the game state (at exit, or when a test resets the state): it then
// asks every running transfer to stop (libcurl's progress hook sees the flag), wakes the
// queue workers and the waiting threads, and joins every thread. A thread never touches a CHttpClient; it only
// holds the state its work was given.

#include <atomic>
#include <condition_variable>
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
    // How long a thread without work waits for more before it ends.
    static constexpr int IDLE_SECONDS = 30;

    // The game state's registry, made on first use after the main-thread queue and the log,
    // so that it is destroyed (and the threads joined) before them.
    static TransferThreads& getInstance();

    ~TransferThreads();
    TransferThreads(const TransferThreads&) = delete;
    TransferThreads& operator=(const TransferThreads&) = delete;

    // Runs the work on a thread of its own, at once.
    void start(std::function<void()> work);
    // Woken at exit while it lives.
    void addStopAtExit(std::weak_ptr<IStopAtExit> target);
    // True once the program is exiting: transfers stop and workers leave.
    const std::atomic<bool>* exitingFlag() const { return &exiting_; }

private:
    TransferThreads();
    struct Worker {
        std::thread thread;
        std::function<void()> work;
        bool waiting = false;
        bool ended = false;
        std::condition_variable wake;
    };
    void run(Worker* worker);
    // Joins the threads that have ended; call with the lock not held.
    void joinEnded();

    std::mutex mutex_;
    std::list<std::unique_ptr<Worker>> workers_;
    std::list<std::weak_ptr<IStopAtExit>> stopTargets_;
    std::atomic<bool> exiting_{false};
};
