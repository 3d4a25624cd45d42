#pragma once
#include <cstdint>

namespace Engine {

class AudioClip;

/// How one sounding voice should play right now.
struct VoiceParams {
    float gain = 1.0f;  ///< 0..1 after volumes, muting and distance
    float pitch = 1.0f; ///< playback speed, 1 normal
    float pan = 0.0f;   ///< -1 left .. 1 right
    bool loop = false;
    bool paused = false;
};

/// The sound output below the engine. The audio system keeps the clock and decides what plays;
/// the device only makes it audible. Voice ids are the device's own, 0 meaning none.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Starts `clip` at `startSeconds`; returns 0 when it cannot.
    virtual uint32_t Start(AudioClip& clip, double startSeconds, const VoiceParams& params) = 0;
    virtual void Update(uint32_t voice, const VoiceParams& params) = 0;
    virtual void Stop(uint32_t voice) = 0;
    virtual const char* Name() const = 0;
};

/// No sound: every voice is accepted and nothing is heard (headless runs, no sound card).
class NullAudioDevice : public AudioDevice {
public:
    uint32_t Start(AudioClip&, double, const VoiceParams&) override { return ++m_next ? m_next : ++m_next; }
    void Update(uint32_t, const VoiceParams&) override {}
    void Stop(uint32_t) override {}
    const char* Name() const override { return "null"; }

private:
    uint32_t m_next = 0;
};

} // namespace Engine
