#pragma once
#include "GameBase/Data/BinaryHeap.h"

#include <functional>
#include <memory>

namespace GameBase {

/// One callback the TimerManager runs when its clock reaches NextTime. Shared between the
/// manager (while queued) and whoever keeps the handle DoDelay/DoRepeat returned.
class TimerTask {
public:
    std::function<void()> Task;
    bool Repeat = false;
    float RepeatTime = 0.0f; ///< interval, seconds
    float NextTime = 0.0f;   ///< due time, seconds on the manager's clock
    /// Clear to stop the task: it is dropped, unrun, when it reaches the front of the queue.
    bool Enable = true;

    /// 1 when this task is due later, -1 when earlier, 0 when both are due together.
    int CompareTo(const TimerTask& other) const {
        if (NextTime > other.NextTime) return 1;
        if (NextTime < other.NextTime) return -1;
        return 0;
    }
};

/// The manager's due-time queue: a min-heap of tasks, earliest first.
// Kept beside TimerTask: it is a three-line wrapper that only the manager uses.
class TimerTaskQueue {
public:
    void Enqueue(std::shared_ptr<TimerTask> task) { m_heap.Add(std::move(task)); }
    /// The earliest task, or null. Transient: do not store.
    TimerTask* Peek() const {
        const std::shared_ptr<TimerTask>* top = m_heap.Peek();
        return top ? top->get() : nullptr;
    }
    std::shared_ptr<TimerTask> Dequeue() {
        std::shared_ptr<TimerTask> task;
        if (auto top = m_heap.Pop()) task.swap(*top);
        return task;
    }
    int Count() const { return m_heap.Count(); }

private:
    Data::BinaryHeap<std::shared_ptr<TimerTask>> m_heap;
};

} // namespace GameBase
