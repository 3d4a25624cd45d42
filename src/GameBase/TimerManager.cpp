/*
 * Queues callbacks by due time and runs those that the manager's clock has reached. Add and Tick
 * maintain m_firstTaskTime, which lets a frame with nothing due return without touching the heap.
 */
#include "GameBase/TimerManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "GameBase/BaseConst.h"

#include <string>

namespace GameBase {

std::shared_ptr<TimerTask> TimerManager::DoDelay(float timeSec, std::function<void()> action) {
    auto task = std::make_shared<TimerTask>();
    task->Task = std::move(action);
    task->RepeatTime = timeSec;
    task->NextTime = m_timer + timeSec;
    Add(task);
    return task;
}

std::shared_ptr<TimerTask> TimerManager::DoRepeat(float timeSec, std::function<void()> action,
                                                  bool immediate) {
    auto task = std::make_shared<TimerTask>();
    task->Task = std::move(action);
    task->Repeat = true;
    task->RepeatTime = timeSec;
    task->NextTime = m_timer + timeSec;
    // Runs before the task is queued and before the caller has its handle, so this first call
    // cannot be cancelled through it.
    if (immediate && task->Task) task->Task();
    Add(task);
    return task;
}

void TimerManager::Add(std::shared_ptr<TimerTask> task) {
    m_taskQueue.Enqueue(std::move(task));
    // The new task may be due before the others, so the cached time is read back from the front.
    m_firstTaskTime = m_taskQueue.Peek()->NextTime;
}

void TimerManager::Update() {
    Tick(GetSceneObject()->GetRuntime().GetTime().deltaTime);
}

void TimerManager::Tick(float dtSec) {
    m_timer += dtSec;
    if (m_firstTaskTime > m_timer) return;
    int ran = 0;
    for (;;) {
        TimerTask* first = m_taskQueue.Peek();
        if (!first) {
            m_firstTaskTime = std::numeric_limits<float>::max();
            return;
        }
        // Dropped tasks do not count towards the frame's limit.
        if (!first->Enable) {
            m_taskQueue.Dequeue();
            continue;
        }
        if (first->NextTime > m_timer) {
            m_firstTaskTime = first->NextTime;
            return;
        }
        // Held here: the callback may drop its own handle or add tasks.
        std::shared_ptr<TimerTask> task = m_taskQueue.Dequeue();
        if (task->Task) task->Task();
        if (task->Repeat) {
            // Stepping from the old due time rather than the clock avoids drift and makes up
            // missed runs: with interval 1, due time 1 and clock 3.5, the task runs for 1, 2 and
            // 3, then waits for 4. An interval of 0 stays due and repeats until the limit stops
            // the loop.
            task->NextTime += task->RepeatTime;
            Add(std::move(task));
        }
        // The count rises after this test, so with a limit of 10 the loop stops once the twelfth
        // task has run, when ran is 11.
        if (ran > BaseConst::TIMER_MAX_TASK_PER_FRAME) {
            // m_firstTaskTime stays due, so the rest run next frame.
            static const std::string warning = "该帧执行超过" +
                                               std::to_string(BaseConst::TIMER_MAX_TASK_PER_FRAME) +
                                               "个任务,剩下至下一帧执行";
            Engine::Log::Warning(warning);
            return;
        }
        ++ran;
    }
}

} // namespace GameBase
