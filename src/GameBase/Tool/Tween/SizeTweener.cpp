/*
 * Init chooses between the bound component and the UI rectangle and reads the start size from it;
 * Action keeps to that choice.
 */
#include "GameBase/Tool/Tween/SizeTweener.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/RectTransform.h"
#include "GameBase/Tool/Tween/TweenBindings.h"

namespace GameBase::Tool::Tween {

void SizeTweener::Init() {
    Tweener::Init();
    // Both are reset so that a repeated Init on another target does not inherit the earlier
    // choice.
    m_holder.Reset();
    m_useHolder = false;
    Engine::SceneObject* obj = TargetObject();
    if (!obj) return;
    m_binding = TweenBindings::Size();
    if (m_binding.IsBound())
        if (Engine::Component* holder = m_binding.find(*obj)) {
            m_holder = holder;
            m_useHolder = true;
            m_start = m_binding.get(*holder);
            return;
        }
    if (Engine::RectTransform* rect = obj->GetRectTransform())
        m_start = rect->Size();
    else
        Engine::Log::Error("SizeTweener: '" + obj->Name() + "' has nothing to resize");
}

void SizeTweener::Action(float factor) {
    Engine::SceneObject* obj = TargetObject();
    if (!obj) return;
    // From width 100 to 200, a curve value of 0.25 gives 125; values above 1 go past Size.
    const glm::vec2 size = m_start + (Size - m_start) * Evaluate(factor);
    if (m_useHolder) {
        // When the holder has been destroyed nothing is resized; the rectangle is no fallback,
        // since m_start was read from the holder.
        if (m_holder) m_binding.set(*m_holder, size);
    } else if (Engine::RectTransform* rect = obj->GetRectTransform()) {
        rect->SetSize(size);
    }
}

} // namespace GameBase::Tool::Tween
