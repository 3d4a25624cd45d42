/*
 * Blends from the position read at Init to EndPos through Position and SetPosition, where
 * LocalPosTweener uses localPosition; the curve value is not clamped.
 */
#include "GameBase/Tool/Tween/PosTweener.h"

namespace GameBase::Tool::Tween {

void PosTweener::Init() {
    Tweener::Init();
    if (Engine::Transform* t = Target()) m_start = t->Position();
}

void PosTweener::Action(float factor) {
    Engine::Transform* t = Target();
    if (!t) return;
    const float c = Evaluate(factor);
    t->SetPosition(m_start + (EndPos - m_start) * c);
}

} // namespace GameBase::Tool::Tween
