#pragma once
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class ISpriteDisplay;
class Runtime;

/// Plays the clips of an animator controller on the sprite display of its object (a sprite
/// renderer, a mesh renderer or a UI image). Triggers stay set until a transition takes them.
/// Frame events reach every IAnimationEventReceiver on the object as their frame is reached,
/// in the frame update; frames skipped by a long frame still send their events, in order.
class alignas(64) FrameAnimator : public Component {
    // What a frame that shows nothing new reads comes first, in the line after the component's
    // own (the object starts on a line, so the two are one aligned pair): a crowd's animators
    // then cost one memory fetch each on such frames.
    double m_time = 0.0; ///< seconds into the clip
    /// Clip time before which the current frame surely still shows (a little short of where
    /// the next is due, so rounding never decides otherwise than the exact test would).
    double m_stepAt = 0.0;
    /// The runtime whose clock drives the animator, known from its first played frame.
    const Runtime* m_clock = nullptr;
    const AnimatorController* m_activeController = nullptr; ///< m_active, for the frame check

public:
    float speed = 1.0f; ///< playback speed, 1 normal, 0 frozen
    bool useUnscaledTime = false;

private:
    bool m_playing = false;
    bool m_eventsDue = false;   ///< the current frame's events are still to be sent
    bool m_hasTriggers = false; ///< m_triggers is not empty

public:
    std::shared_ptr<AnimatorController> controller;

    /// Shows the clip from `normalizedTime` (0..1) on; unknown names are logged and ignored.
    void Play(const std::string& clip, float normalizedTime = 0.0f);
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    bool IsTriggerSet(const std::string& trigger) const;
    /// False once a clip that does not loop has ended with nothing after it.
    bool IsPlaying() const { return m_playing; }
    const std::string& CurrentClip() const;
    int CurrentFrame() const { return m_frame; }
    /// Time through the current clip, 0..1 (past 1 for clips that loop: the number of loops).
    float NormalizedTime() const;

    void Start() override;
    void Update() override;

    template <class V> void VisitFields(V& v) {
        v("controller", controller);
        v("speed", speed);
        v("useUnscaledTime", useUnscaledTime);
    }

private:
    void Enter(int clip, float normalizedTime);
    void ShowFrame();
    /// False when a receiver changed what plays (the caller then stops stepping).
    bool SendEvents(int frame);
    void TakeTriggers();
    ISpriteDisplay* Display();

    /// Whether clip time `time` has reached a later frame than the one shown: the exact test,
    /// which m_stepAt only shortcuts.
    bool FrameDue(double time) const;
    /// m_stepAt for the current frame and frame length.
    void NoteFrame();

    std::shared_ptr<AnimatorController> m_active; ///< the controller m_clip indexes
    int m_clip = -1;
    int m_frame = 0;
    double m_frameSeconds = 0.0; ///< the current clip's frame length
    int m_loops = 0;
    std::vector<std::string> m_triggers;
    Ref<Component> m_displayComponent;
    ISpriteDisplay* m_display = nullptr;
};

} // namespace Engine
