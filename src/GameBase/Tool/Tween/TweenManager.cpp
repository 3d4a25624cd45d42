/*
 * Creates tweens, keeps them alive in a list and advances them in LateUpdate. Each factory stores
 * the end value, then Start sets target and duration, runs Init and lists the tween. The
 * m_inManager flag mirrors membership of the list, so adding and removing can tell at once whether
 * there is work to do. During a pass, removals only empty their slot, because callbacks may change
 * the list while it is being walked; the pass and its final sweep close those holes.
 */
#include "GameBase/Tool/Tween/TweenManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

#include <algorithm>

namespace GameBase::Tool::Tween {

void TweenManager::Awake() {
    m_tweenerList.reserve(64);
}

// The flags are cleared because callers may still hold these tweens: with a stale flag, AddTweener
// would return early and a later Rewind could not list them again.
void TweenManager::OnDestroy() {
    for (auto& t : m_tweenerList)
        if (t) t->m_inManager = false;
    m_tweenerList.clear();
}

// The order matters: Init reads the start value from the target, so the target must be set first,
// and the tween is listed only once it is ready to be processed.
void TweenManager::Start(Tweener& tweener, Engine::Transform* target, float time) {
    tweener.SetTarget(target);
    tweener.SetAnimationTime(time);
    tweener.Init();
    AddTweener(tweener);
}

// Init has already run when the tween is returned, so a chained Delay, SetMode or OnComplete is
// not reset. The chain also takes effect before the first step, since only LateUpdate advances the
// tween.
std::shared_ptr<PosTweener> TweenManager::DoPosition(Engine::Transform* target, const glm::vec3& pos,
                                                     float time) {
    auto t = std::make_shared<PosTweener>();
    t->EndPos = pos;
    Start(*t, target, time);
    return t;
}

std::shared_ptr<LocalPosTweener> TweenManager::DoLocalPosition(Engine::Transform* target,
                                                               const glm::vec3& pos, float time) {
    auto t = std::make_shared<LocalPosTweener>();
    t->EndPos = pos;
    Start(*t, target, time);
    return t;
}

std::shared_ptr<RotTweener> TweenManager::DoRotation(Engine::Transform* target, const glm::quat& rot,
                                                     float time) {
    auto t = std::make_shared<RotTweener>();
    t->EndRot = rot;
    Start(*t, target, time);
    return t;
}

std::shared_ptr<ScaleTweener> TweenManager::DoScale(Engine::Transform* target, const glm::vec3& scale,
                                                    float time) {
    auto t = std::make_shared<ScaleTweener>();
    t->EndScale = scale;
    Start(*t, target, time);
    return t;
}

std::shared_ptr<AnchoredPosTweener> TweenManager::DoAnchoredPosition(Engine::Transform* target,
                                                                     const glm::vec2& pos, float time) {
    auto t = std::make_shared<AnchoredPosTweener>();
    t->EndPos = pos;
    Start(*t, target, time);
    return t;
}

std::shared_ptr<TransparentTweener> TweenManager::DoTransparent(Engine::Transform* target, float alpha,
                                                                float time) {
    auto t = std::make_shared<TransparentTweener>();
    t->EndVal = alpha;
    Start(*t, target, time);
    return t;
}

std::shared_ptr<SizeTweener> TweenManager::DoSize(Engine::Transform* target, const glm::vec2& size,
                                                  float time) {
    auto t = std::make_shared<SizeTweener>();
    t->Size = size;
    Start(*t, target, time);
    return t;
}

std::shared_ptr<SpriteColorTweener> TweenManager::DoSpriteColor(Engine::Transform* target,
                                                                const Engine::Color& color, float time) {
    auto t = std::make_shared<SpriteColorTweener>();
    t->TargetColor = color;
    Start(*t, target, time);
    return t;
}

std::shared_ptr<UIColorTweener> TweenManager::DoUIColor(Engine::Transform* target, const Engine::Color& color,
                                                        float time) {
    auto t = std::make_shared<UIColorTweener>();
    t->TargetColor = color;
    Start(*t, target, time);
    return t;
}

void TweenManager::AddTweener(Tweener& tweener) {
    if (tweener.m_inManager) return;
    // The list needs shared ownership, and only an object already held by a shared_ptr can supply
    // it; for one on the stack the lock yields null.
    std::shared_ptr<Tweener> owned = tweener.weak_from_this().lock();
    if (!owned) {
        Engine::Log::Error("TweenManager: a tweener must be owned by a std::shared_ptr to run");
        return;
    }
    tweener.m_inManager = true;
    m_tweenerList.push_back(std::move(owned));
}

// Neither finishes the tween nor runs its callback. Its timer is kept, so AddTweener resumes it
// where it was, while Rewind starts it over.
void TweenManager::RemoveTweener(Tweener& tweener) {
    if (!tweener.m_inManager) return;
    for (size_t i = 0; i < m_tweenerList.size(); ++i)
        if (m_tweenerList[i].get() == &tweener) {
            // Cleared before the entry is dropped, because the list may hold the last reference
            // and the tween could then be destroyed.
            tweener.m_inManager = false;
            // Swapping during a pass could skip a tween: with five entries and the walk at index
            // 3, removing index 1 would move the one at 4 behind the walk, and it would miss this
            // frame.
            if (m_walking)
                m_tweenerList[i].reset(); // the pass closes the hole
            else
                SwapRemove(i);
            return;
        }
}

// Holes are left out, so a callback asking in mid-pass gets the number of tweens really listed.
size_t TweenManager::Count() const {
    return static_cast<size_t>(std::count_if(m_tweenerList.begin(), m_tweenerList.end(),
                                             [](const auto& t) { return t != nullptr; }));
}

// Constant time, but order is not kept: removing index 1 from A, B, C, D leaves A, D, C. The check
// avoids moving the last entry onto itself.
void TweenManager::SwapRemove(size_t index) {
    if (index + 1 != m_tweenerList.size()) m_tweenerList[index] = std::move(m_tweenerList.back());
    m_tweenerList.pop_back();
}

void TweenManager::LateUpdate() {
    const float dt = GetSceneObject()->GetRuntime().GetTime().deltaTime;
    m_walking = true;
    // By index: callbacks may add tweens (they run in this pass too) or remove some.
    for (size_t i = 0; i < m_tweenerList.size();) {
        // A local owner: a callback may drop every other reference to this tween.
        std::shared_ptr<Tweener> tweener = m_tweenerList[i];
        if (!tweener) {
            SwapRemove(i);
            continue;
        }
        // Taken before Process so that a Rewind from the completion callback shows up as a changed
        // id. Process still returns true then, but the ids differ and the tween stays listed for
        // its new run.
        const uint32_t run = tweener->m_runId;
        const bool over = tweener->Process(dt);
        if (m_tweenerList[i] != tweener) continue; // removed by its own callback: a hole now
        if (over && tweener->m_runId == run) {
            tweener->m_inManager = false;
            SwapRemove(i); // the last tween takes this slot and is looked at next
            continue;
        }
        ++i;
    }
    m_walking = false;
    // Holes left behind the walk by removals from callbacks.
    std::erase(m_tweenerList, nullptr);
}

} // namespace GameBase::Tool::Tween
