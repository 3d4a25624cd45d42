#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace Engine::UI {

struct UIKeyframe {
    float time = 0.0f;     ///< seconds from the start
    glm::vec4 value{0.0f}; ///< [x, y, z, w]; a property reads the components it needs

    template <class V> void VisitFields(V& v) {
        v("time", time);
        v("value", value);
    }
};

/// One animated property of one object (`path` below the animation's object; "" is itself).
/// Properties: "anchoredPosition" (x, y), "sizeDelta" (x, y), "localPosition" (x, y, z),
/// "scale" (x, y, z), "rotation" (x: degrees), "color" (r, g, b, a of its graphic),
/// "alpha" (x: its graphic's alpha), "fillAmount" (x: its image), "active" (x > 0.5: shown).
/// Values between keys are linear; "active" steps.
struct UIAnimationTrack {
    std::string path;
    std::string property;
    std::vector<UIKeyframe> keys;

    template <class V> void VisitFields(V& v) {
        v("path", path);
        v("property", property);
        v("keys", keys);
    }
};

/// Numbers are fixed (authored data).
enum class UIWrapMode : int { Once = 0, Loop = 1, PingPong = 2, ClampForever = 3 };

/// A small keyframe player for UI (a pulse, a flash, a slide-in). Once: plays to the end, shows
/// the last keys and stops. Loop and PingPong run until stopped. ClampForever holds the last
/// keys and keeps "playing".
class UIAnimation : public Component {
public:
    std::vector<UIAnimationTrack> tracks;
    UIWrapMode wrapMode = UIWrapMode::Once;
    bool playAutomatically = false;
    bool useUnscaledTime = false;
    float speed = 1.0f;

    /// Plays from the start.
    void Play();
    /// Stops where it is (the properties keep their current values).
    void Stop();
    /// Back to the start: time 0 is shown; a playing animation keeps playing from there.
    void Rewind();
    bool IsPlaying() const { return m_playing; }
    float Time() const { return m_time; }
    /// Time of the last key over every track.
    float Length() const;
    /// Shows the animation at time `t` without changing the play state.
    void Sample(float t);

    void Start() override;
    void Update() override;

    template <class V> void VisitFields(V& v) {
        v("tracks", tracks);
        v("wrapMode", wrapMode);
        v("playAutomatically", playAutomatically);
        v("useUnscaledTime", useUnscaledTime);
        v("speed", speed);
    }

private:
    void Apply(size_t trackIndex, float t);
    std::vector<Ref<SceneObject>> m_targets;
    bool m_playing = false;
    float m_time = 0.0f;
};

} // namespace Engine::UI
