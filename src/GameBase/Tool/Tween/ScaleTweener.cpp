/*
 * Blends localScale from its value at Init to EndScale; from 1 to 2, a curve value of 1.1 gives
 * 2.1.
 */
#include "GameBase/Tool/Tween/ScaleTweener.h"

namespace GameBase::Tool::Tween {

void ScaleTweener::Init() {
    Tweener::Init();
    if (Engine::Transform* t = Target()) m_start = t->localScale;
}

void ScaleTweener::Action(float factor) {
    Engine::Transform* t = Target();
    if (!t) return;
    const float c = Evaluate(factor);
    t->localScale = m_start + (EndScale - m_start) * c;
}

} // namespace GameBase::Tool::Tween
