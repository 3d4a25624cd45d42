#pragma once
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Object.h"
#include "GameBase/ManagerBase.h"

#include <glm/glm.hpp>
#include <memory>

namespace GameBase {

/// The game's sound: one looping music channel and one sound-effect channel on the manager's
/// object, their volumes, a shared pitch that can glide, and one-off sounds at a world point.
/// The music plays on while the listener is paused (the pause menu keeps its music).
class AudioManager : public ManagerBase<AudioManager> {
public:
    /// The music channel: looping, flat (not positional), ignores the listener's pause.
    Engine::AudioSource* BGMSource() const { return m_bgm.Get(); }
    /// The sound-effect channel.
    Engine::AudioSource* AESource() const { return m_ae.Get(); }
    /// The scene's audio listener, found when the manager was made (null when there was none).
    Engine::AudioListener* Listener() const { return m_listener.Get(); }

    /// Music volume, 0..1.
    float BGMVolume() const;
    void SetBGMVolume(float volume);
    /// Sound-effect volume, 0..1; 0 means effects are not even started.
    float AEVolume() const;
    void SetAEVolume(float volume);
    /// Whether the music plays. Setting true resumes paused music, false pauses it.
    bool IsBGMPlaying() const;
    void SetIsBGMPlaying(bool playing);
    /// The music channel's pitch; setting it sets both channels.
    float Pitch() const;
    void SetPitch(float pitch);

    /// Makes `clip` the music and plays it from the start.
    void PlayBGM(const std::shared_ptr<Engine::AudioClip>& clip);
    /// Plays the current music again from the start, if there is one.
    void PlayBGM();
    void StopBGM();
    /// Plays `clip` once on the effect channel, over other effects; skipped while AEVolume is 0.
    void PlayAE(const std::shared_ptr<Engine::AudioClip>& clip);
    /// Plays `clip` once at a world point at AEVolume, through a temporary positional source
    /// (played even at volume 0).
    void PlayAEAtPoint(const std::shared_ptr<Engine::AudioClip>& clip, const glm::vec3& position);
    /// Glides both channels' pitch to `pitch` at `speed` per second (the sign is turned toward
    /// the target). Replaces a glide in progress; nothing when speed is 0 or the pitch is there.
    void FadePitch(float pitch, float speed);

    void Awake() override;

private:
    Engine::Routine Fade(float target, float speed);
    void EnsureChannels();

    Engine::Ref<Engine::AudioSource> m_bgm;
    Engine::Ref<Engine::AudioSource> m_ae;
    Engine::Ref<Engine::AudioListener> m_listener;
};

} // namespace GameBase
