/*
 * Keeps the playback state of one source: a main clip with its position, plus a list of
 * overlapping one-shot sounds. The methods change this state and then ask the audio system to
 * bring the device into line, through Sync for the source or Drive for a single one-shot. A source
 * without an object or audio system still keeps its state; only the device calls are skipped. The
 * listener functions at the end store their settings in the current runtime's audio system.
 */
#include "Engine/Audio/AudioSource.h"

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"

#include <algorithm>

namespace Engine {

AudioSystem* AudioSource::System() const {
    return GetSceneObject() ? AudioSystem::Of(GetSceneObject()->GetRuntime()) : nullptr;
}

void AudioSource::Release(Voice& v) {
    if (v.device)
        if (AudioSystem* s = System()) s->Device().Stop(v.device);
    // Zero means no device voice, so releasing the same voice twice stops it once. The clip and
    // position stay in the Voice.
    v.device = 0;
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnEnable() {
    if (AudioSystem* s = System()) s->Add(this);
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioSystem* s = System()) s->Remove(this);
}

void AudioSource::Play() {
    // The old device voice must be stopped before its record is dropped, or its id would be lost
    // while it still sounds.
    if (m_main) Release(*m_main);
    m_main.reset();
    m_paused = false;
    if (!clip) return;
    // The start time set while stopped is limited to the clip's length and used up here, so the
    // next Play begins at 0 unless SetTime is called again.
    m_main = Voice{clip, std::clamp(m_startTime, 0.0, clip->Length()), 1.0f, 0};
    m_startTime = 0.0;
    if (AudioSystem* s = System()) s->Sync(*this);
}

void AudioSource::Stop() {
    if (m_main) Release(*m_main);
    m_main.reset();
    for (auto& v : m_oneShots)
        Release(v);
    m_oneShots.clear();
    m_paused = false;
}

void AudioSource::Pause() {
    // Voices and their positions are kept, unlike in Stop, so UnPause can carry on from them.
    m_paused = true;
    if (AudioSystem* s = System()) s->Sync(*this);
}

void AudioSource::UnPause() {
    m_paused = false;
    if (AudioSystem* s = System()) s->Sync(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (!c) return;
    // A hundred hits in one frame must not start a hundred copies of one sound: they would add
    // up to noise and clipping. A repeat this close to the last start is heard as that one.
    for (auto it = m_oneShots.rbegin(); it != m_oneShots.rend(); ++it)
        if (it->clip == c && it->time < kOneShotMergeSeconds) {
            // A merged repeat can only raise the volume: after a start at 0.4, a repeat at 0.9
            // lifts it to 0.9 and one at 0.5 then changes nothing.
            if (volumeScale > it->volumeScale) {
                it->volumeScale = volumeScale;
                if (AudioSystem* s = System()) s->Drive(*this, *it, false);
            }
            return;
        }
    // With a limit of 0 the loop below would go on erasing from an empty list, and a negative
    // limit would turn into a huge size.
    if (maxOneShots <= 0) return;
    // Full: the oldest gives way, the newest sound matters most.
    while (m_oneShots.size() >= static_cast<size_t>(maxOneShots)) {
        Release(m_oneShots.front());
        m_oneShots.erase(m_oneShots.begin());
    }
    m_oneShots.push_back(Voice{c, 0.0, volumeScale, 0});
    if (AudioSystem* s = System()) s->Drive(*this, m_oneShots.back(), false);
}

bool AudioSource::IsPlaying() const {
    return !m_paused && (m_main.has_value() || !m_oneShots.empty());
}

double AudioSource::Time() const {
    return m_main ? m_main->time : m_startTime;
}

void AudioSource::SetTime(double seconds) {
    if (m_main) {
        // The main voice exists only with a clip, since Play returns early without one, so the
        // clip can be read here directly.
        m_main->time = std::clamp(seconds, 0.0, m_main->clip->Length());
        // The device restarts the voice at the new place.
        Release(*m_main);
        if (AudioSystem* s = System()) s->Sync(*this);
    } else {
        // No clip length is applied yet; Play clamps the value against whichever clip is set by
        // then.
        m_startTime = std::max(seconds, 0.0);
    }
}

AudioSource* AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& c, const glm::vec3& position,
                                          float vol) {
    // Without a clip or a current runtime no object is created and the caller gets null.
    Runtime* rt = Runtime::TryCurrent();
    if (!c || !rt) return nullptr;
    SceneObject* obj = rt->CreateObject("One shot audio");
    obj->GetTransform().localPosition = position;
    AudioSource* src = obj->AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->clip = c;
    src->volume = vol;
    src->spatialBlend = 1.0f;
    src->m_destroyWhenDone = true;
    // Started last, so the volume, spatial blend and clip are in place when the audio system first
    // syncs the source.
    src->Play();
    return src;
}

// ---- listener ------------------------------------------------------------------------------------

namespace {
AudioSystem* CurrentSystem() {
    Runtime* rt = Runtime::TryCurrent();
    // Without a current runtime the setters do nothing, and the getters report not paused and full
    // volume.
    return rt ? AudioSystem::Of(*rt) : nullptr;
}
} // namespace

void AudioListener::SetPause(bool paused) {
    if (AudioSystem* s = CurrentSystem()) s->listenerPaused = paused;
}
bool AudioListener::IsPaused() {
    AudioSystem* s = CurrentSystem();
    return s && s->listenerPaused;
}
void AudioListener::SetVolume(float volume) {
    if (AudioSystem* s = CurrentSystem()) s->listenerVolume = std::clamp(volume, 0.0f, 1.0f);
}
float AudioListener::Volume() {
    AudioSystem* s = CurrentSystem();
    return s ? s->listenerVolume : 1.0f;
}

void AudioListener::OnEnable() {
    if (AudioSystem* s = AudioSystem::Of(GetSceneObject()->GetRuntime()))
        if (std::find(s->m_listeners.begin(), s->m_listeners.end(), this) == s->m_listeners.end())
            s->m_listeners.push_back(this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* s = AudioSystem::Of(GetSceneObject()->GetRuntime()))
        s->m_listeners.erase(std::remove(s->m_listeners.begin(), s->m_listeners.end(), this),
                             s->m_listeners.end());
}

} // namespace Engine
