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
class FrameAnimator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f; ///< playback speed, 1 normal, 0 frozen
    bool useUnscaledTime = false;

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

    std::shared_ptr<AnimatorController> m_active; ///< the controller m_clip indexes
    int m_clip = -1;
    int m_frame = 0;
    double m_time = 0.0; ///< seconds into the clip
    /// The current clip's frame length, and the runtime whose clock drives it: what a frame that
    /// shows nothing new reads, beside the fields above, so it touches no other object.
    double m_frameSeconds = 0.0;
    const Runtime* m_clock = nullptr;
    int m_loops = 0;
    bool m_playing = false;
    bool m_eventsDue = false; ///< the current frame's events are still to be sent
    std::vector<std::string> m_triggers;
    Ref<Component> m_displayComponent;
    ISpriteDisplay* m_display = nullptr;
};

} // namespace Engine
