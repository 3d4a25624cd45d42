/*
 * Runs numbered tasks and index ranges on a thread pool and checks who ran what: each task once,
 * ranges cut into runs without gaps, nested calls kept on the calling task's thread. Callbacks
 * capture locals by reference and the results are read straight afterwards, so the tests depend on
 * Run and For returning only when the work is done.
 */
#include "Engine/Core/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

using Engine::WorkerPool;

TEST(WorkerPoolTest, EveryTaskRunsExactlyOnceOnAnyNumberOfThreads) {
    for (const int threads : {1, 2, 3, 8}) {
        WorkerPool pool(threads);
        for (const int tasks : {0, 1, 7, 200}) {
            // Sized up front because atomics cannot be moved, which rules out growing the vector.
            // With 0 tasks it is empty, so no callback may run at all.
            std::vector<std::atomic<int>> runs(static_cast<size_t>(tasks));
            pool.Run(tasks, [&](int task) { runs[static_cast<size_t>(task)].fetch_add(1); });
            for (int task = 0; task < tasks; ++task)
                ASSERT_EQ(runs[static_cast<size_t>(task)].load(), 1)
                    << threads << " threads, task " << task << " of " << tasks;
        }
    }
}

TEST(WorkerPoolTest, ForSplitsARangeOfTwoGrainsOrMoreIntoAFewRunsPerThread) {
    WorkerPool pool(4);
    // Four threads: up to kRunsPerThread runs each, never more runs than items.
    auto shared = [](size_t count) { return std::min<size_t>(4 * WorkerPool::kRunsPerThread, count); };
    struct Case {
        uint32_t count, grain;
        size_t runs; ///< seen, each non-empty
    };
    // 19 items are fewer than two grains of 10 and stay one run, while 20 are split. A grain of 0
    // is accepted too, and 5 items then give 5 runs of one.
    for (const Case c : {Case{0, 10, 0}, Case{19, 10, 1}, Case{20, 10, shared(20)},
                         Case{1000, 10, shared(1000)}, Case{5, 0, 5}, Case{40, 20, shared(40)}}) {
        std::mutex lock;
        std::vector<std::pair<uint32_t, uint32_t>> seen;
        pool.For(c.count, c.grain, [&](uint32_t begin, uint32_t end) {
            std::lock_guard<std::mutex> guard(lock);
            seen.emplace_back(begin, end);
        });
        // Threads record their runs in no fixed order. Sorted by begin, each run must start where
        // the previous one ended.
        std::sort(seen.begin(), seen.end());
        uint32_t next = 0;
        for (const auto& [begin, end] : seen) {
            EXPECT_EQ(begin, next) << c.count;
            EXPECT_LT(begin, end) << c.count;
            next = end;
        }
        EXPECT_EQ(next, c.count);
        // Never one per thread: one slow thread's run would hold up the pass.
        EXPECT_EQ(seen.size(), c.runs) << c.count << " by " << c.grain;
    }
}

TEST(WorkerPoolTest, TasksShareTheThreadsAndARunFromATaskStaysOnItsThread) {
    WorkerPool pool(4);
    std::mutex lock;
    std::set<std::thread::id> threads;
    std::atomic<int> inner{0};
    pool.Run(8, [&](int) {
        {
            std::lock_guard<std::mutex> guard(lock);
            threads.insert(std::this_thread::get_id());
        }
        // Wait a little for the others to join in, so the test does not hang on the scheduler.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Each task gives up after two seconds, so a pool that never shares its work fails the
        // thread count below instead of hanging.
        while (std::chrono::steady_clock::now() < until) {
            {
                std::lock_guard<std::mutex> guard(lock);
                if (threads.size() > 1) break;
            }
            std::this_thread::yield();
        }
        const auto outer = std::this_thread::get_id();
        pool.Run(3, [&](int) {
            EXPECT_EQ(std::this_thread::get_id(), outer);
            inner.fetch_add(1);
        });
    });
    EXPECT_GT(threads.size(), 1u);
    EXPECT_EQ(inner.load(), 24);

    // Fewer threads later: the others stay out of it.
    pool.SetThreads(1);
    std::set<std::thread::id> alone;
    // The set needs no lock here, since with one thread the caller runs all 20 tasks itself.
    pool.Run(20, [&](int) { alone.insert(std::this_thread::get_id()); });
    EXPECT_EQ(alone, std::set<std::thread::id>{std::this_thread::get_id()});
}
