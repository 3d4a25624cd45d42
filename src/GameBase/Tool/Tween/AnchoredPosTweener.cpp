/*
 * Init captures the starting position, and each Action recomputes the position from that start and
 * EndPos, so steps do not accumulate error.
 */
#include "GameBase/Tool/Tween/AnchoredPosTweener.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/RectTransform.h"

namespace GameBase::Tool::Tween {

void AnchoredPosTweener::Init() {
    Tweener::Init();
    Engine::SceneObject* obj = TargetObject();
    if (!obj) return;
    if (Engine::RectTransform* rect = obj->GetRectTransform())
        m_start = rect->anchoredPosition;
    else
        Engine::Log::Error("AnchoredPosTweener: '" + obj->Name() + "' has no UI rectangle to move");
}

void AnchoredPosTweener::Action(float factor) {
    Engine::SceneObject* obj = TargetObject();
    Engine::RectTransform* rect = obj ? obj->GetRectTransform() : nullptr;
    if (!rect) return;
    // The curve value is not clamped: from x 10 to 30, a value of 1.2 gives 10 + 20 * 1.2 = 34.
    rect->anchoredPosition = m_start + (EndPos - m_start) * Evaluate(factor);
    // Keep the position in step now rather than at the next layout pass.
    rect->UpdateLayout();
}

} // namespace GameBase::Tool::Tween
