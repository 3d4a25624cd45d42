#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "GameBase/Tool/Tween/CurveType.h"
#include "GameBase/Tool/Tween/TweenCurve.h"
#include "GameBase/Tool/Tween/TweenMode.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace GameBase::Tool::Tween {

class TweenManager;

/// One running animation of a property of a scene object, from the value it had at Init to an
/// end value, over AnimationTime seconds shaped by a curve.
///
/// Ownership: always held by std::shared_ptr. The TweenManager keeps a tween while it runs; keep
/// the shared_ptr from the factory to Stop, FinishNow or Rewind it later. The Tweener* returned
/// by the configuration calls is for chaining right after creation ("transient: do not store").
class Tweener : public std::enable_shared_from_this<Tweener> {
public:
    virtual ~Tweener() = default;

    /// The animated object's transform; null once the object is gone or the tween was stopped.
    Engine::Transform* Target() const { return m_target ? &m_target->GetTransform() : nullptr; }
    void SetTarget(Engine::Transform* target);
    /// Length of one pass, seconds.
    float AnimationTime() const { return m_animationTime; }
    void SetAnimationTime(float seconds) { m_animationTime = seconds; }
    /// Null means linear.
    const std::shared_ptr<const TweenCurve>& Curve() const { return m_curve; }
    bool IsFinish() const { return m_finished; }
    TweenMode Mode() const { return m_mode; }
    /// Seconds into the tween; negative while a delay runs.
    float Timer() const { return m_timer; }

    /// Resets the run state and reads the start value from the target. Factories call it once,
    /// before any configuration call; derived tweeners call the base first.
    virtual void Init();

    // ---- configuration: chain right after creation -------------------------------------------
    /// Runs once when the tween completes (not when stopped or when its target goes).
    Tweener* OnComplete(std::function<void()> callback);
    /// Waits `seconds` before moving.
    Tweener* Delay(float seconds);
    /// The curve of that type in CurveAsset; an undefined type is logged and leaves the curve.
    Tweener* SetCurve(CurveType type);
    /// A curve of one's own; null means linear.
    Tweener* SetCurve(std::shared_ptr<const TweenCurve> curve);
    Tweener* SetMode(TweenMode mode);

    // ---- control -------------------------------------------------------------------------------
    /// Ends the tween where it is and drops the target; the callback does not run.
    void Stop();
    /// Applies the end (progress 1), ends the tween, drops the target and runs the callback once.
    void FinishNow();
    /// Plays again from its start values (not read again), back in the manager if it had left.
    Tweener* Rewind();

    /// Advances by `deltaTime` seconds and applies the tween; true when it is over (finished,
    /// its target gone, or an unknown mode). The manager calls it once per frame.
    bool Process(float deltaTime);

protected:
    /// Applies the tween at `factor` (0 start, 1 end; the curve is applied by the tweener).
    virtual void Action(float factor) = 0;
    /// Whether there is still something to animate. Tweeners on a component extend it.
    virtual bool HasTarget() const { return static_cast<bool>(m_target); }
    /// The curve at `factor`.
    float Evaluate(float factor) const { return m_curve ? m_curve->Evaluate(factor) : factor; }
    Engine::SceneObject* TargetObject() const { return m_target.Get(); }

private:
    friend class TweenManager;
    void Finish();

    Engine::Ref<Engine::SceneObject> m_target;
    std::shared_ptr<const TweenCurve> m_curve;
    std::function<void()> m_callback;
    float m_animationTime = 0.0f;
    float m_timer = 0.0f;
    TweenMode m_mode = TweenMode::Default;
    bool m_finished = false;
    bool m_inManager = false; ///< in the manager's running list
    uint32_t m_runId = 0;     ///< bumped by Rewind, so a rewind from the own callback keeps it running
};

} // namespace GameBase::Tool::Tween
