/*
 * Drives the shared main-thread queue from several threads and from inside a running function.
 * Posted functions wait until drain() runs them on the calling thread and returns how many ran.
 * Both tests clear the singleton first, since it may still hold functions posted elsewhere.
 */
#include "engine/base/MainThreadQueue.h"

#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <thread>

using engine::MainThreadQueue;

TEST(MainThreadQueue, FunctionsFromManyThreadsAllRunOnTheDrainingThreadInPerThreadOrder) {
    MainThreadQueue& queue = MainThreadQueue::getInstance();
    queue.clear();
    constexpr int kThreads = 8;
    constexpr int kPerThread = 2000;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::map<int, int> lastSeen; // touched on the draining thread only
    // Plain bools are enough because the posted functions write them inside drain(), on this one
    // thread.
    bool wrongThread = false;
    bool outOfOrder = false;
    std::atomic<int> started{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ++started;
            for (int i = 0; i < kPerThread; ++i) {
                queue.post([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) wrongThread = true;
                    auto found = lastSeen.find(t);
                    // Numbers from one thread must rise by exactly 1; the first has no predecessor
                    // to compare with.
                    if (found != lastSeen.end() && found->second != i - 1) outOfOrder = true;
                    lastSeen[t] = i;
                });
            }
        });
    }
    size_t ran = 0;
    while (ran < static_cast<size_t>(kThreads * kPerThread)) {
        ran += queue.drain();
        std::this_thread::yield();
    }
    for (std::thread& thread : threads) thread.join();
    // After the join nothing more can be posted, so a surplus function would show up here and push
    // the count past 16000.
    ran += queue.drain();

    EXPECT_EQ(ran, static_cast<size_t>(kThreads * kPerThread));
    EXPECT_FALSE(wrongThread);
    EXPECT_FALSE(outOfOrder);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(lastSeen[t], kPerThread - 1);
}

TEST(MainThreadQueue, AFunctionPostedWhileDrainingWaitsForTheNextDrain) {
    MainThreadQueue& queue = MainThreadQueue::getInstance();
    queue.clear();
    int runs = 0;
    queue.post([&] {
        ++runs;
        queue.post([&] { ++runs; });
    });
    // The count covers the outer function alone. The inner one stays pending, so a function that
    // reposts itself cannot keep one drain going forever.
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.pending(), 1u);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(runs, 2);
}
