#pragma once
#include "Engine/Core/Routine.h"
#include "GameBase/BaseConst.h"

#include <array>
#include <cstddef>

namespace GameBase {

/// One queued multi-step task. Recycled by the TaskQueueManager.
// Kept beside TaskQueue: it is a one-field record that exists only inside a queue.
struct TaskMember {
    Engine::Routine enumerator;
};

/// A first-in first-out queue of at most TASK_QUEUE_MAX_COUNT members, stored in place so
/// pushing and popping allocate nothing. The members themselves belong to the manager's pool.
class TaskQueue {
public:
    static constexpr size_t Capacity = static_cast<size_t>(BaseConst::TASK_QUEUE_MAX_COUNT);

    /// GameMain.GameTime before which the queue sleeps, seconds.
    float nextExecuteTime = 0.0f;

    size_t Count() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    bool IsFull() const { return m_count == Capacity; }
    TaskMember* Peek() const { return m_count ? m_items[m_head] : nullptr; }
    /// False (nothing added) when the queue is full.
    bool Enqueue(TaskMember* member) {
        if (IsFull()) return false;
        m_items[(m_head + m_count) % Capacity] = member;
        ++m_count;
        return true;
    }
    TaskMember* Dequeue() {
        if (!m_count) return nullptr;
        TaskMember* member = m_items[m_head];
        m_items[m_head] = nullptr;
        m_head = (m_head + 1) % Capacity;
        --m_count;
        return member;
    }

private:
    std::array<TaskMember*, Capacity> m_items{};
    size_t m_head = 0;
    size_t m_count = 0;
};

} // namespace GameBase
