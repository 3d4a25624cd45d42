#pragma once
#include "GameBase/ManagerBase.h"
#include "GameBase/TimerTask.h"

#include <functional>
#include <limits>
#include <memory>

namespace GameBase {

/// Runs callbacks after a delay or at a fixed interval, on its own clock: the sum of the
/// engine's frame times since the manager was made. It keeps running while a battle is paused
/// (that is the battle clock, not this one). At most TIMER_MAX_TASK_PER_FRAME + 2 tasks run in
/// one frame; the rest wait for the next frame. Main thread only.
class TimerManager : public ManagerBase<TimerManager> {
public:
    /// A one-shot task due `timeSec` from now. Keep the handle to stop it (Enable = false).
    std::shared_ptr<TimerTask> DoDelay(float timeSec, std::function<void()> action);
    /// A task due every `timeSec`, first `timeSec` from now; with `immediate` the action also
    /// runs once right away, before the task is queued.
    std::shared_ptr<TimerTask> DoRepeat(float timeSec, std::function<void()> action, bool immediate = false);

    /// Advances the clock by `dtSec` and runs what is due (Update does this with the frame time).
    void Tick(float dtSec);
    void Update() override;

    /// The manager's clock, seconds.
    float Timer() const { return m_timer; }
    /// Due time of the earliest queued task; the largest float when there is none.
    float FirstTaskTime() const { return m_firstTaskTime; }
    int TaskCount() const { return m_taskQueue.Count(); }

private:
    void Add(std::shared_ptr<TimerTask> task);

    TimerTaskQueue m_taskQueue;
    float m_timer = 0.0f;
    float m_firstTaskTime = std::numeric_limits<float>::max();
};

} // namespace GameBase
