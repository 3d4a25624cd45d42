#pragma once
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Component.h"

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {

class AudioSystem;

/// Plays sounds at its object: one clip at a time through Play (restart, loop, pause, time),
/// and any number of overlapping one-shots. Timing follows real (unscaled) time and the pitch.
/// A 2D source (spatialBlend 0) sounds the same everywhere; a positional one (1) fades with its
/// distance in the plane from the listener and pans left or right of it.
/// Disabling or destroying the source stops everything it plays.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f; ///< 0..1
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    /// Keeps playing while the listener is paused (music under a pause menu).
    bool ignoreListenerPause = false;
    float spatialBlend = 0.0f;  ///< 0 flat, 1 positional
    float minDistance = 1.0f;   ///< full volume within this, world units
    float maxDistance = 500.0f; ///< silent beyond this
    /// One-shots sounding at once at most; a new one beyond that ends the oldest.
    int maxOneShots = 32;
    /// A one-shot of a clip that started on this source less than this long ago is not started
    /// again (the louder of the two volumes holds).
    static constexpr double kOneShotMergeSeconds = 0.05;

    /// Plays `clip` from the start (or from the time set while stopped).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    /// Plays `c` once over whatever else sounds, at volume × volumeScale (see maxOneShots and
    /// kOneShotMergeSeconds).
    void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.0f);
    /// True while the clip or a one-shot is sounding and not paused.
    bool IsPlaying() const;
    bool IsPaused() const { return m_paused; }
    /// Seconds into the clip played by Play.
    double Time() const;
    void SetTime(double seconds);
    size_t OneShotCount() const { return m_oneShots.size(); }

    /// Plays a clip once at a world point through a temporary positional source, which goes away
    /// when the sound ends. Returns that source (null without a clip); transient: do not store.
    static AudioSource* PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const glm::vec3& position,
                                        float volume = 1.0f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class V> void VisitFields(V& v) {
        v("clip", clip);
        v("volume", volume);
        v("pitch", pitch);
        v("loop", loop);
        v("mute", mute);
        v("playOnAwake", playOnAwake);
        v("ignoreListenerPause", ignoreListenerPause);
        v("spatialBlend", spatialBlend);
        v("minDistance", minDistance);
        v("maxDistance", maxDistance);
        v("maxOneShots", maxOneShots);
    }

private:
    friend class AudioSystem;
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double time = 0.0;
        float volumeScale = 1.0f;
        uint32_t device = 0;
    };
    AudioSystem* System() const;
    void Release(Voice& v);

    std::optional<Voice> m_main;
    std::vector<Voice> m_oneShots;
    bool m_paused = false;
    double m_startTime = 0.0;
    bool m_destroyWhenDone = false;
    int32_t m_slot = -1;
};

/// Where the player's ears are (usually on the main camera). Pausing the listener pauses every
/// source but those that ignore it; the listener's volume scales every sound.
class AudioListener : public Component {
public:
    static void SetPause(bool paused);
    static bool IsPaused();
    static void SetVolume(float volume);
    static float Volume();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
