/*
 * Advances a clock each frame and writes the key values for that moment straight into transforms,
 * graphics and images. Update turns the running time into a time inside the animation by wrap
 * mode, Sample passes it to Apply for each track, and Apply finds the target object and sets the
 * property. Play and Rewind sample time 0 themselves, so the first keys show before the next
 * Update.
 */
#include "Engine/UI/UIAnimation.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Image.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

float UIAnimation::Length() const {
    float len = 0.0f;
    for (auto& t : tracks)
        for (auto& k : t.keys)
            len = std::max(len, k.time);
    return len;
}

void UIAnimation::Play() {
    m_playing = true;
    m_time = 0.0f;
    Sample(0.0f);
}

void UIAnimation::Stop() {
    m_playing = false;
}

void UIAnimation::Rewind() {
    m_time = 0.0f;
    Sample(0.0f);
}

void UIAnimation::Start() {
    // These names must match the branches in Apply: a track with another name gets this warning
    // and then writes nothing, while the other tracks still play.
    static const char* const kKnown[] = {
        "anchoredPosition", "sizeDelta", "localPosition", "scale", "rotation", "color", "alpha",
        "fillAmount",       "active"};
    for (auto& t : tracks)
        if (std::find(std::begin(kKnown), std::end(kKnown), t.property) == std::end(kKnown))
            Log::Warning("UIAnimation on " + GetSceneObject()->Name() + ": unknown property '" + t.property +
                         "'");
    if (playAutomatically) Play();
}

void UIAnimation::Update() {
    if (!m_playing) return;
    const Engine::Time& time = GetSceneObject()->GetRuntime().GetTime();
    // Wrapping is done only on the value that is sampled, so with a positive speed Time() grows
    // past Length() while a loop runs.
    m_time += (useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime) * speed;
    const float len = Length();
    switch (wrapMode) {
    case UIWrapMode::Once:
        if (m_time >= len) {
            Sample(len);
            m_playing = false;
            return;
        }
        Sample(m_time);
        return;
    case UIWrapMode::ClampForever:
        Sample(std::min(m_time, len));
        return;
    case UIWrapMode::Loop:
        Sample(len > 0 ? std::fmod(m_time, len) : 0.0f);
        return;
    case UIWrapMode::PingPong: {
        if (len <= 0) {
            Sample(0.0f);
            return;
        }
        // With len 2, time 3 gives cycle 3 and samples 4 - 3 = 1 on the way back; time 5 gives
        // cycle 1, going forward again.
        const float cycle = std::fmod(m_time, 2 * len);
        Sample(cycle <= len ? cycle : 2 * len - cycle);
        return;
    }
    }
}

void UIAnimation::Sample(float t) {
    // Apply indexes this cache by track, so it must have one entry per track; a changed count
    // empties it and each target is looked up again.
    if (m_targets.size() != tracks.size()) m_targets.assign(tracks.size(), Ref<SceneObject>());
    for (size_t i = 0; i < tracks.size(); ++i)
        Apply(i, t);
}

void UIAnimation::Apply(size_t index, float t) {
    const UIAnimationTrack& track = tracks[index];
    if (track.keys.empty()) return;
    SceneObject* target = m_targets[index].Get();
    if (!target) {
        // A target that is not found, or is gone since, is searched for again at each sample, so
        // it may appear after the animation has started.
        target = GetSceneObject()->Find(track.path);
        if (!target) return;
        m_targets[index] = target;
    }
    // Keys are authored in time order; find the pair around t.
    const auto& keys = track.keys;
    glm::vec4 v = keys.front().value;
    bool stepped = track.property == "active";
    if (t >= keys.back().time)
        v = keys.back().value;
    else if (t > keys.front().time)
        for (size_t k = 1; k < keys.size(); ++k)
            if (t < keys[k].time) {
                // The first key later than t closes the pair. Keys of 10 at 1 s and 20 at 3 s give
                // f = 0.25 and v = 12.5 at 1.5 s; a stepped track holds 10 until 3 s.
                const UIKeyframe& a = keys[k - 1];
                const UIKeyframe& b = keys[k];
                const float span = b.time - a.time;
                const float f = span > 0 ? (t - a.time) / span : 1.0f;
                v = stepped ? a.value : a.value + (b.value - a.value) * f;
                break;
            }
    const std::string& p = track.property;
    Transform& tr = target->GetTransform();
    RectTransform* rect = target->GetRectTransform();
    if (p == "anchoredPosition") {
        if (rect) rect->anchoredPosition = {v.x, v.y};
    } else if (p == "sizeDelta") {
        if (rect) rect->sizeDelta = {v.x, v.y};
    } else if (p == "localPosition") {
        tr.localPosition = {v.x, v.y, v.z};
    } else if (p == "scale") {
        tr.localScale = {v.x, v.y, v.z};
    } else if (p == "rotation") {
        tr.SetLocalEulerZ(v.x);
    } else if (p == "color") {
        if (auto* g = target->GetComponent<Graphic>()) g->color = Color{v.x, v.y, v.z, v.w};
    } else if (p == "alpha") {
        if (auto* g = target->GetComponent<Graphic>()) g->color.a = v.x;
    } else if (p == "fillAmount") {
        if (auto* img = target->GetComponent<Image>()) img->fillAmount = v.x;
    } else if (p == "active") {
        target->SetActive(v.x > 0.5f);
    }
}

} // namespace Engine::UI
