/*
 * Moves one tween through time: Process adds the frame time to a timer, the mode turns the timer
 * into a factor from 0 to 1, and the derived Action applies it. Natural completion keeps the
 * target, so Rewind can replay the tween. Stopping a running tween, or finishing it early, drops
 * the target instead; the next Process then reports it as over and the manager lets it go.
 */
#include "GameBase/Tool/Tween/Tweener.h"

#include "Engine/Core/Log.h"
#include "GameBase/Tool/Tween/CurveAsset.h"
#include "GameBase/Tool/Tween/TweenManager.h"

#include <cmath>
#include <string>

namespace GameBase::Tool::Tween {

void Tweener::SetTarget(Engine::Transform* target) {
    m_target = target ? target->GetSceneObject() : nullptr;
}

// Clears delay, callback and mode, but keeps a curve that was already set.
void Tweener::Init() {
    if (!m_curve) m_curve = CurveAsset::GetCurve(CurveType::Default);
    m_timer = 0.0f;
    m_callback = nullptr;
    m_finished = false;
    m_mode = TweenMode::Default;
}

Tweener* Tweener::OnComplete(std::function<void()> callback) {
    m_callback = std::move(callback);
    return this;
}

// Pushes the timer below zero, so repeated delays add up. After Delay(0.5), steps of 0.2 give
// -0.3, -0.1 and 0.1: the tween starts 0.1 seconds in, and no time is lost.
Tweener* Tweener::Delay(float seconds) {
    m_timer -= seconds;
    return this;
}

Tweener* Tweener::SetCurve(CurveType type) {
    if (auto curve = CurveAsset::GetCurve(type))
        m_curve = std::move(curve);
    else
        Engine::Log::Error("CurveAsset defines no curve of type " + std::to_string(static_cast<int>(type)));
    return this;
}

Tweener* Tweener::SetCurve(std::shared_ptr<const TweenCurve> curve) {
    m_curve = std::move(curve);
    return this;
}

Tweener* Tweener::SetMode(TweenMode mode) {
    m_mode = mode;
    return this;
}

// Does nothing after a natural finish, so the target stays available to Rewind.
void Tweener::Stop() {
    if (m_finished) return;
    m_finished = true;
    m_target.Reset();
}

void Tweener::FinishNow() {
    // Applied even to a tween that has completed: a finished ping-pong, resting at progress 0,
    // jumps to progress 1.
    Action(1.0f);
    if (m_finished) return; // already completed or stopped: the callback has had its one chance
    m_finished = true;
    m_target.Reset();
    if (m_callback) {
        auto callback = m_callback; // it may replace itself
        callback();
    }
}

// The timer restarts at 0, so an earlier delay is not repeated; mode, curve and callback are kept.
Tweener* Tweener::Rewind() {
    ++m_runId;
    m_timer = 0.0f;
    m_finished = false;
    if (!m_inManager) TweenManager::Instance()->AddTweener(*this);
    return this;
}

void Tweener::Finish() {
    // Set before the callback runs, so a Rewind inside it can clear the flag and have that last.
    m_finished = true;
    if (m_callback) {
        auto callback = m_callback;
        callback();
    }
}

bool Tweener::Process(float deltaTime) {
    // Checked before the timer, so a lost target ends the tween even during a delay, without the
    // callback.
    if (!HasTarget()) return true;
    m_timer += deltaTime;
    if (m_timer < 0.0f) return false;
    const float period = m_animationTime;
    // Switched as an int because 0 is a valid mode that has no enumerator.
    switch (static_cast<int>(m_mode)) {
    case static_cast<int>(TweenMode::Default):
        // A zero period fails this test and goes straight to the end, so the division never sees
        // zero.
        if (m_timer < period) {
            Action(m_timer / period);
            return false;
        }
        Action(1.0f);
        Finish();
        return true;
    case static_cast<int>(TweenMode::Loop):
        // A zero-length loop has nowhere to go but its end.
        if (period <= 0.0f) {
            Action(1.0f);
            return false;
        }
        // fmod rather than one subtraction: a frame longer than the period must not overshoot.
        if (m_timer >= period) m_timer = std::fmod(m_timer, period);
        // With a period of 2 and a timer of 5, the remainder 1 gives a factor of 0.5.
        Action(m_timer / period);
        return false;
    case static_cast<int>(TweenMode::PingPong):
        if (m_timer < 2.0f * period) {
            // Rises to 1 at one period and falls back to 0 at two: with a period of 2, timers of 1
            // and 3 both give 0.5.
            Action(1.0f - std::fabs(1.0f - m_timer / period));
            return false;
        }
        Action(0.0f);
        Finish();
        return true;
    case 0: // ping-pong for ever
        if (period <= 0.0f) {
            Action(0.0f);
            return false;
        }
        // Wraps at a full there-and-back: with a period of 2, a timer of 9 becomes 1, on the
        // rising half.
        if (m_timer >= 2.0f * period) m_timer = std::fmod(m_timer, 2.0f * period);
        Action(1.0f - std::fabs(1.0f - m_timer / period));
        return false;
    default:
        return true;
    }
}

} // namespace GameBase::Tool::Tween
