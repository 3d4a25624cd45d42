#pragma once
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/MixLimiter.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine::Sdl {

/// Sound through SDL2_mixer: it opens the device and decodes WAV and Ogg files into the device's
/// format; the voices are mixed here (SDL_mixer has no pitch), with linear resampling for
/// pitch, a gain and a pan each. The mixing runs on SDL's audio thread; the voice table is
/// shared with the main thread under a mutex held only for short copies. The sum goes out
/// through a limiter, so a crowd of sounds never clips.
class MixerAudioDevice : public AudioDevice {
public:
    MixerAudioDevice();
    ~MixerAudioDevice() override;

    /// False when no sound device could be opened (then nothing is heard).
    bool Ok() const { return m_open; }

    uint32_t Start(AudioClip& clip, double startSeconds, const VoiceParams& params) override;
    void Update(uint32_t voice, const VoiceParams& params) override;
    void Stop(uint32_t voice) override;
    const char* Name() const override { return "sdl_mixer"; }

    struct Samples;

private:
    static void Mix(void* self, uint8_t* stream, int bytes);
    void MixInto(int16_t* out, int frames);
    std::shared_ptr<Samples> Decode(AudioClip& clip);

    struct Voice {
        uint32_t id = 0;
        std::shared_ptr<Samples> samples;
        double position = 0.0; ///< in frames of the device rate
        VoiceParams params;
    };
    bool m_open = false;
    int m_rate = 44100;
    int m_channels = 2;
    std::mutex m_mutex;
    std::vector<Voice> m_voices;
    std::vector<int32_t> m_accumulator;
    MixLimiter m_limiter;
    uint32_t m_nextId = 0;
};

} // namespace Engine::Sdl
