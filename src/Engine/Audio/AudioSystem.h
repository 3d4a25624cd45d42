#pragma once
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Subsystem.h"

#include <memory>
#include <vector>

namespace Engine {

class Runtime;
class AudioSource;
class AudioListener;
class AudioClip;

/// Keeps time for every playing source (so a run without a device knows exactly what would be
/// heard), ends finished sounds, and passes gains, pitches and pans to the device each frame.
/// Adds itself to the runtime and removes itself when destroyed, before or after the runtime.
class AudioSystem : public Subsystem {
public:
    explicit AudioSystem(Runtime& runtime, std::unique_ptr<AudioDevice> device = nullptr);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Of(Runtime& runtime);

    /// Replaces the device (voices sounding on the old one move to the new one).
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& Device() { return *m_device; }

    bool listenerPaused = false;
    float listenerVolume = 1.0f;
    AudioListener* Listener() const { return m_listeners.empty() ? nullptr : m_listeners.front(); }

    /// A sound that would be heard now (or is held by a pause).
    struct VoiceInfo {
        const AudioSource* source;
        std::shared_ptr<AudioClip> clip;
        double time;
        VoiceParams params;
        bool oneShot;
    };
    void Voices(std::vector<VoiceInfo>& out) const;

    void OnDraw(Runtime& runtime) override;
    void OnShutdown(Runtime& runtime) override;

private:
    friend class AudioSource;
    friend class AudioListener;
    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    /// Starts new voices of the source and updates the others now.
    void Sync(AudioSource& s);
    /// Starts or updates one of the source's voices.
    void Drive(AudioSource& s, AudioSource::Voice& v, bool main);
    VoiceParams ParamsFor(const AudioSource& s, float volumeScale) const;
    void Advance(AudioSource& s, float dt);

    Runtime* m_runtime;
    bool m_runtimeGone = false;
    std::unique_ptr<AudioDevice> m_device;
    std::vector<AudioSource*> m_sources;
    std::vector<AudioListener*> m_listeners;
};

} // namespace Engine
