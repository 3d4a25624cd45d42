#include "Engine/Core/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace Engine {
namespace {

thread_local bool t_inTask = false;

// How long a thread watches for more work before it sleeps.
constexpr std::chrono::microseconds kWatch{150};

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

int DefaultThreads() {
    if (const char* env = std::getenv("VARKOSS_WORK_THREADS"))
        return std::clamp(std::atoi(env), 1, WorkerPool::kMaxThreads);
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores / 2, 1u, static_cast<unsigned>(WorkerPool::kMaxThreads)));
}

} // namespace

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool(DefaultThreads());
    return pool;
}

WorkerPool::WorkerPool(int threads) : m_threads(std::clamp(threads, 1, kMaxThreads)) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_start.notify_all();
    for (std::thread& t : m_workers)
        t.join();
}

void WorkerPool::SetThreads(int threads) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_threads = std::clamp(threads, 1, kMaxThreads);
}

void WorkerPool::RunErased(int tasks, Call call, void* fn) {
    std::unique_lock<std::mutex> run(m_runLock, std::try_to_lock);
    if (m_threads == 1 || tasks == 1 || t_inTask || !run.owns_lock()) {
        for (int task = 0; task < tasks; ++task)
            call(fn, task);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Started between jobs: each begins with the next one.
        while (static_cast<int>(m_workers.size()) < m_threads - 1)
            m_workers.emplace_back([this, index = static_cast<int>(m_workers.size()),
                                    seen = m_generation.load()] { Work(index, seen); });
        m_job = Job{call, fn, tasks};
        m_nextTask = 0;
        m_doneTasks = 0;
        ++m_generation;
    }
    m_start.notify_all();
    Drain();
    // Waits for the tasks, not for the threads: on a busy machine a thread may wake only after
    // the caller and the others have done everything, and then finds nothing left. The last
    // tasks are usually a moment from done: watched first, slept on only if they take long.
    for (const auto until = std::chrono::steady_clock::now() + kWatch;
         m_doneTasks.load(std::memory_order_acquire) != tasks && std::chrono::steady_clock::now() < until;)
        Relax();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_finished.wait(lock, [&] { return m_doneTasks.load(std::memory_order_relaxed) == m_job.tasks; });
    m_job = Job{};
}

void WorkerPool::Drain() {
    t_inTask = true;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_nextTask < m_job.tasks) {
        const int task = m_nextTask++;
        const Job job = m_job;
        lock.unlock();
        job.call(job.fn, task);
        lock.lock();
        if (m_doneTasks.fetch_add(1, std::memory_order_acq_rel) + 1 == job.tasks) m_finished.notify_one();
    }
    t_inTask = false;
}

void WorkerPool::Work(int index, uint64_t seen) {
    for (;;) {
        // A frame's jobs come in bursts: watch for the next one a moment before sleeping, as
        // waking a sleeping thread takes longer than many a job.
        for (const auto until = std::chrono::steady_clock::now() + kWatch;
             m_generation.load(std::memory_order_acquire) == seen &&
             std::chrono::steady_clock::now() < until;)
            Relax();
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_start.wait(lock, [&] { return m_quit || (m_generation != seen && index < m_threads - 1); });
            if (m_quit) return;
            seen = m_generation;
        }
        Drain();
    }
}

} // namespace Engine
