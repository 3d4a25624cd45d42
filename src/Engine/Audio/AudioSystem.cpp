/*
 * Keeps the clock for the registered sources and mirrors their voices onto an audio device. On
 * each draw a source's voices advance by unscaled time, ended ones are dropped, and the rest are
 * synced: a voice without a device id is started, the others are updated. Time is kept here and
 * not read back from the device, so the device can be swapped in mid-sound. Sources store their
 * own index in the source list, so adding and removing must keep the two in step.
 */
#include "Engine/Audio/AudioSystem.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
// Positional sounds pan fully left or right this far from the listener (about a screen's width).
constexpr float kPanWidth = 10.0f;
} // namespace

// Sources and listeners that are already active are picked up here, because they were enabled
// before this system existed. Add also starts the voices they hold.
AudioSystem::AudioSystem(Runtime& runtime, std::unique_ptr<AudioDevice> device)
    : m_runtime(&runtime), m_device(device ? std::move(device) : std::make_unique<NullAudioDevice>()) {
    runtime.AddSubsystem(this);
    std::vector<AudioSource*> sources;
    runtime.FindObjectsOfType(sources);
    for (AudioSource* s : sources)
        if (s->IsActiveAndEnabled()) Add(s);
    std::vector<AudioListener*> listeners;
    runtime.FindObjectsOfType(listeners);
    for (AudioListener* l : listeners)
        if (l->IsActiveAndEnabled()) m_listeners.push_back(l);
}

// Device ids are zeroed because they mean nothing once the device is gone, and slots return to -1
// so that a source outliving this system can be added to another.
AudioSystem::~AudioSystem() {
    for (AudioSource* s : m_sources) {
        s->m_slot = -1;
        if (s->m_main) s->m_main->device = 0;
        for (auto& v : s->m_oneShots)
            v.device = 0;
    }
    m_device.reset();
    if (!m_runtimeGone) m_runtime->RemoveSubsystem(this);
}

AudioSystem* AudioSystem::Of(Runtime& runtime) {
    return runtime.GetSubsystem<AudioSystem>();
}

void AudioSystem::OnShutdown(Runtime&) {
    m_runtimeGone = true;
}

// Sync sees the zeroed ids and starts each voice on the new device at its current time: a clip 3 s
// in goes on from 3 s.
void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    for (AudioSource* s : m_sources) {
        if (s->m_main && s->m_main->device) m_device->Stop(s->m_main->device), s->m_main->device = 0;
        for (auto& v : s->m_oneShots)
            if (v.device) m_device->Stop(v.device), v.device = 0;
    }
    m_device = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    for (AudioSource* s : m_sources)
        Sync(*s);
}

void AudioSystem::Add(AudioSource* s) {
    if (s->m_slot >= 0) return;
    s->m_slot = static_cast<int32_t>(m_sources.size());
    m_sources.push_back(s);
    Sync(*s);
}

void AudioSystem::Remove(AudioSource* s) {
    if (s->m_slot < 0 || static_cast<size_t>(s->m_slot) >= m_sources.size() || m_sources[s->m_slot] != s)
        return;
    AudioSource* last = m_sources.back();
    // The last entry fills the gap, so removal does not shift the list. The reset to -1 must come
    // last, because the source may itself be that last entry.
    m_sources[s->m_slot] = last;
    last->m_slot = s->m_slot;
    m_sources.pop_back();
    s->m_slot = -1;
}

VoiceParams AudioSystem::ParamsFor(const AudioSource& s, float volumeScale) const {
    VoiceParams p;
    p.pitch = s.pitch;
    p.loop = s.loop;
    p.paused = s.m_paused || (listenerPaused && !s.ignoreListenerPause);
    float gain =
        s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * std::max(volumeScale, 0.0f) * listenerVolume;
    const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    if (blend > 0.0f) {
        if (const AudioListener* l = Listener()) {
            const glm::vec3 a = s.GetTransform().Position(), b = l->GetTransform().Position();
            // A top-down game hears in the plane: depth (the camera's z) does not count.
            const float d = glm::length(glm::vec2(a.x - b.x, a.y - b.y));
            // The upper bound is kept above the lower one, so the division cannot be by zero. With
            // distances 1 and 11 and d = 6, fade is 1 - 5/10 = 0.5, and at blend 0.5 the gain is
            // multiplied by 0.75.
            const float lo = std::max(s.minDistance, 0.0f), hi = std::max(s.maxDistance, lo + 1e-3f);
            const float fade = d <= lo ? 1.0f : d >= hi ? 0.0f : 1.0f - (d - lo) / (hi - lo);
            gain *= 1.0f + (fade - 1.0f) * blend;
            p.pan = std::clamp((a.x - b.x) / kPanWidth, -1.0f, 1.0f) * blend;
        }
    }
    p.gain = gain;
    return p;
}

void AudioSystem::Drive(AudioSource& s, AudioSource::Voice& v, bool main) {
    VoiceParams p = ParamsFor(s, v.volumeScale);
    if (!main) p.loop = false;
    if (!v.device)
        v.device = m_device->Start(*v.clip, v.time, p);
    else
        m_device->Update(v.device, p);
}

void AudioSystem::Sync(AudioSource& s) {
    if (s.m_main) Drive(s, *s.m_main, true);
    for (auto& v : s.m_oneShots)
        Drive(s, v, false);
}

void AudioSystem::Advance(AudioSource& s, float dt) {
    const bool paused = s.m_paused || (listenerPaused && !s.ignoreListenerPause);
    // A negative pitch counts as 0, so time stands still instead of running backwards.
    const double step = paused ? 0.0 : static_cast<double>(dt) * std::max(s.pitch, 0.0f);
    if (s.m_main) {
        AudioSource::Voice& v = *s.m_main;
        v.time += step;
        const double len = v.clip->Length();
        if (v.time >= len) {
            // Looping keeps the overshoot: a 2 s clip at 2.1 s goes on from 0.1 s.
            if (s.loop)
                v.time = len > 0 ? std::fmod(v.time, len) : 0.0;
            else {
                s.Release(v);
                s.m_main.reset();
            }
        }
    }
    for (size_t i = 0; i < s.m_oneShots.size();) {
        AudioSource::Voice& v = s.m_oneShots[i];
        v.time += step;
        if (v.time >= v.clip->Length()) {
            s.Release(v);
            s.m_oneShots.erase(s.m_oneShots.begin() + static_cast<std::ptrdiff_t>(i));
            // The next voice has moved into index i, so i must not advance.
            continue;
        }
        ++i;
    }
}

void AudioSystem::OnDraw(Runtime& runtime) {
    const float dt = runtime.GetTime().unscaledDeltaTime;
    for (size_t i = 0; i < m_sources.size(); ++i) {
        AudioSource& s = *m_sources[i];
        Advance(s, dt);
        Sync(s);
        if (s.m_destroyWhenDone && !s.m_main && s.m_oneShots.empty()) runtime.Destroy(s.GetSceneObject());
    }
}

void AudioSystem::Voices(std::vector<VoiceInfo>& out) const {
    out.clear();
    for (AudioSource* s : m_sources) {
        if (s->m_main) out.push_back({s, s->m_main->clip, s->m_main->time, ParamsFor(*s, 1.0f), false});
        for (auto& v : s->m_oneShots) {
            VoiceParams p = ParamsFor(*s, v.volumeScale);
            p.loop = false;
            out.push_back({s, v.clip, v.time, p, true});
        }
    }
}

} // namespace Engine
