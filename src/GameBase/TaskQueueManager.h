#pragma once
#include "Engine/Core/Routine.h"
#include "GameBase/ManagerBase.h"
#include "GameBase/ObjPool.h"
#include "GameBase/TaskQueue.h"

#include <cstdint>
#include <map>
#include <string_view>

namespace GameBase {

/// Runs multi-step tasks (routines) one after another in named or numbered queues, so that
/// animations of one kind never overlap. Each frame the front task of every awake queue runs
/// one step; a step that yields a number of seconds puts its queue to sleep for that long on
/// the application clock (GameMain.GameTime), which runs on in every game state. A finished
/// task leaves its queue; the next one starts on a later frame. Main thread only.
class TaskQueueManager : public ManagerBase<TaskQueueManager> {
public:
    /// Not used: kept as the longest sleep a queue was meant to take, seconds.
    static constexpr float m_maxSleepTime = 30.0f;

    /// Queues the task on the queue of that name. False (task dropped, never run) when full.
    bool Enqueue(std::string_view queueName, Engine::Routine enumerator);
    /// Queues the task on the numbered queue, made if needed. False (dropped) when it already
    /// holds TASK_QUEUE_MAX_COUNT tasks.
    bool Enqueue(int queueNum, Engine::Routine enumerator);
    /// Forgets the queue and every task in it (a task running this very step ends after it).
    void RemoveQueue(std::string_view queueName);
    void RemoveQueue(int queueNum);

    /// A task whose single step waits `timeSec`: queued between two tasks it pauses the queue.
    static Engine::Routine WaitForSeconds(float timeSec);
    /// The queue key of a name: stable across runs, and always outside the int range, so a
    /// named queue never meets a numbered one.
    static int64_t QueueKey(std::string_view queueName);

    /// Tasks waiting in a queue (the running one included); 0 for an unknown queue.
    size_t TaskCount(std::string_view queueName) const { return TaskCount(QueueKey(queueName)); }
    size_t TaskCount(int queueNum) const { return TaskCount(static_cast<int64_t>(queueNum)); }
    size_t QueueCount() const;

    void Update() override;
    void OnDestroy() override;

private:
    struct Entry {
        TaskQueue queue;
        bool removed = false; ///< removed while the queues were being stepped; erased after
    };

    bool Enqueue(int64_t key, Engine::Routine enumerator);
    void RemoveQueue(int64_t key);
    size_t TaskCount(int64_t key) const;
    void Release(TaskMember* member);
    void StepQueue(TaskQueue& queue, float now);

    std::map<int64_t, Entry> m_queueDict;
    ObjPool<TaskMember> m_pool;
    bool m_updating = false;
    TaskMember* m_stepping = nullptr; ///< the member whose step is running
    bool m_steppingDropped = false;   ///< its queue was removed during that step
};

} // namespace GameBase
