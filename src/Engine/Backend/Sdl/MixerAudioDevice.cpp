/*
 * Decodes clips into the device's sample format and mixes them on SDL's audio thread. Starting,
 * updating and stopping edit the voice table under a mutex, and the hooked callback holds the same
 * mutex while it adds the voices into a 32-bit buffer and sends that through the limiter. Decoded
 * samples are cached on the clip and shared with the voices playing it. When no device opened,
 * starting a voice still returns an id but queues nothing.
 */
#include "Engine/Backend/Sdl/MixerAudioDevice.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Engine::Sdl {

/// A clip decoded into the device's format: interleaved 16-bit frames.
struct MixerAudioDevice::Samples {
    std::vector<int16_t> data;
    int channels = 2;
    size_t frames = 0;
};

// Each failing step undoes the ones before it and leaves m_open false, which is why the destructor
// does nothing in that case.
MixerAudioDevice::MixerAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no sound: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("no sound: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&m_rate, &format, &m_channels);
    if (format != AUDIO_S16SYS) {
        Log::Warning("no sound: the device did not take 16-bit samples");
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m_voices.reserve(64);
    m_limiter.SetSampleRate(m_rate);
    m_open = true;
    // Hooked last, because the audio thread may call Mix at once and it reads the rate, channel
    // count and limiter set above.
    Mix_HookMusic(&MixerAudioDevice::Mix, this);
}

MixerAudioDevice::~MixerAudioDevice() {
    if (!m_open) return;
    // The callback is detached before the device closes and the members it uses are destroyed.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<MixerAudioDevice::Samples> MixerAudioDevice::Decode(AudioClip& clip) {
    if (clip.deviceData) return std::static_pointer_cast<Samples>(clip.deviceData);
    auto samples = std::make_shared<Samples>();
    samples->channels = m_channels;
    if (!clip.File().empty() && !clip.IsSilent()) {
        Mix_Chunk* chunk = Mix_LoadWAV(clip.File().c_str());
        if (chunk) {
            // Mix_LoadWAV has already converted the file to the device's rate and layout; alen
            // counts bytes, hence the division.
            samples->data.assign(reinterpret_cast<int16_t*>(chunk->abuf),
                                 reinterpret_cast<int16_t*>(chunk->abuf) + chunk->alen / sizeof(int16_t));
            Mix_FreeChunk(chunk);
        } else {
            Log::Error("cannot decode sound " + clip.ResourcePath() + ": " + Mix_GetError());
        }
    }
    samples->frames = samples->data.size() / static_cast<size_t>(std::max(m_channels, 1));
    // A failed decode is cached too, as zero frames, so it is logged once and the mixer skips such
    // voices.
    clip.deviceData = samples;
    return samples;
}

uint32_t MixerAudioDevice::Start(AudioClip& clip, double startSeconds, const VoiceParams& params) {
    // Decoding happens before the lock is taken, so the audio thread does not wait for file
    // reading.
    auto samples = m_open ? Decode(clip) : nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Id 0 is skipped when the counter wraps, because the audio system takes 0 to mean a voice not
    // yet started.
    if (++m_nextId == 0) ++m_nextId;
    if (!m_open) return m_nextId;
    Voice v;
    v.id = m_nextId;
    v.samples = std::move(samples);
    v.position = startSeconds * m_rate;
    v.params = params;
    m_voices.push_back(std::move(v));
    return m_nextId;
}

void MixerAudioDevice::Update(uint32_t voice, const VoiceParams& params) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& v : m_voices)
        if (v.id == voice) {
            v.params = params;
            return;
        }
}

void MixerAudioDevice::Stop(uint32_t voice) {
    std::shared_ptr<Samples> keep; // freed outside the lock
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = 0; i < m_voices.size(); ++i)
        if (m_voices[i].id == voice) {
            keep = std::move(m_voices[i].samples);
            m_voices[i] = std::move(m_voices.back());
            m_voices.pop_back();
            return;
        }
}

void MixerAudioDevice::Mix(void* self, uint8_t* stream, int bytes) {
    auto* dev = static_cast<MixerAudioDevice*>(self);
    // For stereo, 4096 bytes are 2048 samples, or 1024 frames.
    dev->MixInto(reinterpret_cast<int16_t*>(stream),
                 bytes / static_cast<int>(sizeof(int16_t)) / dev->m_channels);
}

void MixerAudioDevice::MixInto(int16_t* out, int frames) {
    const int ch = m_channels;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_accumulator.assign(static_cast<size_t>(frames) * ch, 0);
    for (auto& v : m_voices) {
        if (v.params.paused || !v.samples || v.samples->frames == 0) continue;
        const Samples& s = *v.samples;
        const double step = std::max(v.params.pitch, 0.0f);
        // Equal-power-ish pan on the first two channels.
        const float gl = v.params.gain * std::min(1.0f, 1.0f - v.params.pan);
        const float gr = v.params.gain * std::min(1.0f, 1.0f + v.params.pan);
        for (int f = 0; f < frames; ++f) {
            if (v.position >= s.frames) {
                // A finished voice stays in the table, silent, until Stop removes it.
                if (!v.params.loop) break;
                v.position = std::fmod(v.position, static_cast<double>(s.frames));
            }
            const size_t i0 = static_cast<size_t>(v.position);
            // The neighbour of the last frame is frame 0 when looping, for a smooth seam, and
            // otherwise the last frame itself, so the read stays in bounds. Position 2.25 mixes
            // 75% of frame 2 with 25% of frame 3.
            const size_t i1 = i0 + 1 < s.frames ? i0 + 1 : (v.params.loop ? 0 : i0);
            const float t = static_cast<float>(v.position - i0);
            for (int c = 0; c < ch; ++c) {
                const float a = s.data[i0 * ch + c], b = s.data[i1 * ch + c];
                const float g = c == 0 ? gl : c == 1 ? gr : v.params.gain;
                m_accumulator[static_cast<size_t>(f) * ch + c] += static_cast<int32_t>((a + (b - a) * t) * g);
            }
            v.position += step;
        }
    }
    m_limiter.Process(m_accumulator.data(), out, frames, ch);
}

} // namespace Engine::Sdl
