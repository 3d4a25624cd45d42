/*
 * Plays music and effects through two audio sources that Awake adds to the manager's own object.
 * The volume, pitch and playback methods act on those sources and do nothing, or return a fixed
 * value, while a source is missing. FadePitch starts a routine that moves the pitch of both a
 * little each frame through SetPitch.
 */
#include "GameBase/AudioManager.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"

#include <algorithm>

namespace GameBase {

void AudioManager::Awake() {
    EnsureChannels();
    m_listener = GetSceneObject()->GetRuntime().FindObjectOfType<Engine::AudioListener>(true);
}

void AudioManager::EnsureChannels() {
    // Each source is added only while its reference is empty, so a repeated call adds no second
    // one.
    if (!m_bgm) {
        m_bgm = GetSceneObject()->AddComponent<Engine::AudioSource>();
        m_bgm->playOnAwake = false;
        m_bgm->loop = true;
        m_bgm->spatialBlend = 0.0f;
        m_bgm->ignoreListenerPause = true;
    }
    if (!m_ae) {
        m_ae = GetSceneObject()->AddComponent<Engine::AudioSource>();
        m_ae->playOnAwake = false;
    }
}

float AudioManager::BGMVolume() const {
    return m_bgm ? m_bgm->volume : 0.0f;
}
void AudioManager::SetBGMVolume(float volume) {
    if (m_bgm) m_bgm->volume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioManager::AEVolume() const {
    return m_ae ? m_ae->volume : 0.0f;
}
void AudioManager::SetAEVolume(float volume) {
    if (m_ae) m_ae->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioManager::IsBGMPlaying() const {
    return m_bgm && m_bgm->IsPlaying();
}
void AudioManager::SetIsBGMPlaying(bool playing) {
    if (!m_bgm) return;
    if (playing)
        m_bgm->UnPause();
    else
        m_bgm->Pause();
}

float AudioManager::Pitch() const {
    return m_bgm ? m_bgm->pitch : 1.0f;
}
void AudioManager::SetPitch(float pitch) {
    if (m_bgm) m_bgm->pitch = pitch;
    if (m_ae) m_ae->pitch = pitch;
}

void AudioManager::PlayBGM(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (!m_bgm) return;
    m_bgm->clip = clip;
    m_bgm->Play();
}

void AudioManager::PlayBGM() {
    if (m_bgm && m_bgm->clip) m_bgm->Play();
}

void AudioManager::StopBGM() {
    if (m_bgm) m_bgm->Stop();
}

void AudioManager::PlayAE(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (m_ae && clip && AEVolume() > 0.0f) m_ae->PlayOneShot(clip);
}

void AudioManager::PlayAEAtPoint(const std::shared_ptr<Engine::AudioClip>& clip, const glm::vec3& position) {
    Engine::AudioSource::PlayClipAtPoint(clip, position, AEVolume());
}

void AudioManager::FadePitch(float pitch, float speed) {
    const float current = Pitch();
    if (speed == 0.0f || current == pitch) return;
    // Only the size of speed matters: going from pitch 1 to 0.5 at speed 2 turns it into -2.
    if ((speed > 0.0f && pitch < current) || (speed < 0.0f && pitch > current)) speed = -speed;
    // Two fades would pull the pitch in different directions. This stops every routine of this
    // component, which matters if another kind is ever added.
    StopAllRoutines();
    StartRoutine(Fade(pitch, speed));
}

Engine::Routine AudioManager::Fade(float target, float speed) {
    // The clamp lands exactly on the target, which lets the loop compare floats with !=. From 1 to
    // 0.5 at speed -2 with steps of 0.1 s, the pitch goes 0.8, 0.6, then 0.5 instead of 0.4.
    const float lo = std::min(Pitch(), target), hi = std::max(Pitch(), target);
    while (Pitch() != target) {
        const float dt = GetSceneObject()->GetRuntime().GetTime().deltaTime;
        SetPitch(std::clamp(Pitch() + speed * dt, lo, hi));
        co_yield nullptr;
    }
    co_yield nullptr;
}

} // namespace GameBase
