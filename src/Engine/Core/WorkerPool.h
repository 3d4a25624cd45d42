#pragma once
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

/// A few threads that share one loop's work with the calling thread. For loops whose tasks
/// write only their own outputs: the result is then the same however the tasks fall to the
/// threads, so a seeded battle plays the same on one core or many.
///
/// One pool serves the process. A call made while another thread is running the pool (or from
/// inside a task) runs all its tasks on the calling thread rather than wait.
class WorkerPool {
public:
    /// The process's pool: VARKOSS_WORK_THREADS threads in all (the caller counts as one; 1 runs
    /// everything on the caller), else half the cores, at most kMaxThreads.
    static WorkerPool& Shared();

    static constexpr int kMaxThreads = 8;
    static constexpr int kRunsPerThread = 8;

    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Threads that run tasks, the caller included.
    int Threads() const { return m_threads; }
    /// Changes that number (1 to kMaxThreads), between runs only: tests compare one thread with
    /// several. Threads beyond the new number stay idle.
    void SetThreads(int threads);

    /// Calls fn(task) once for each task in [0, tasks), on the pool's threads and the caller,
    /// and returns when every call has returned. The helper threads start on first use.
    template <class Fn> void Run(int tasks, Fn&& fn) {
        if (tasks <= 0) return;
        auto call = [](void* f, int task) { (*static_cast<Fn*>(f))(task); };
        RunErased(tasks, call, &fn);
    }

    /// How many runs [0, count) is cut into: one when the pool has one thread or there are fewer
    /// than two `grain`s of items (too little to be worth sharing), else a few per thread. Never
    /// just one per thread: each thread's share then waits for the slowest thread, and one that
    /// woke late or was preempted holds up the whole pass; with several each, the others take
    /// over its remaining runs.
    uint32_t Runs(uint64_t count, uint32_t grain) const {
        grain = grain ? grain : 1;
        if (m_threads == 1 || count / grain < 2) return 1;
        return static_cast<uint32_t>(
            std::min<uint64_t>(static_cast<uint64_t>(m_threads) * kRunsPerThread, count));
    }

    /// Cuts [0, count) into `runs` runs (see Runs) and calls fn(run, begin, end) for each as a
    /// task; one run is called on the caller, also when it is empty.
    template <class Fn> void ForRuns(uint32_t count, uint32_t runs, Fn&& fn) {
        if (runs <= 1) {
            fn(uint32_t{0}, uint32_t{0}, count);
            return;
        }
        Run(static_cast<int>(runs), [&](int task) {
            const uint64_t t = static_cast<uint64_t>(task);
            fn(static_cast<uint32_t>(task), static_cast<uint32_t>(count * t / runs),
               static_cast<uint32_t>(count * (t + 1) / runs));
        });
    }

    /// Cuts [0, count) into Runs(count, grain) runs and calls fn(begin, end) for each as a task.
    template <class Fn> void For(uint32_t count, uint32_t grain, Fn&& fn) {
        ForRuns(count, Runs(count, grain), [&](uint32_t, uint32_t begin, uint32_t end) {
            if (begin < end) fn(begin, end);
        });
    }

private:
    using Call = void (*)(void*, int);
    struct Job {
        Call call = nullptr;
        void* fn = nullptr;
        int tasks = 0;
    };

    void RunErased(int tasks, Call call, void* fn);
    void Work(int index, uint64_t seen);
    void Drain();

    int m_threads = 1;    ///< guarded by m_mutex while workers read it
    std::mutex m_runLock; ///< held by the thread running the pool
    std::mutex m_mutex;
    std::condition_variable m_start, m_finished;
    std::vector<std::thread> m_workers;
    Job m_job;
    std::atomic<uint64_t> m_generation{0}; ///< counts jobs; changed under m_mutex
    int m_nextTask = 0;                    ///< the next task to hand out; guarded by m_mutex
    std::atomic<int> m_doneTasks{0};       ///< tasks of the current job that returned; changed under m_mutex
    bool m_quit = false;
};

} // namespace Engine
