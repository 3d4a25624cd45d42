/*
 * Blends localPosition from its value at Init to EndPos, recomputed from both ends each step, so
 * other writes in between are overwritten.
 */
#include "GameBase/Tool/Tween/LocalPosTweener.h"

namespace GameBase::Tool::Tween {

void LocalPosTweener::Init() {
    Tweener::Init();
    if (Engine::Transform* t = Target()) m_start = t->localPosition;
}

void LocalPosTweener::Action(float factor) {
    Engine::Transform* t = Target();
    if (!t) return;
    const float c = Evaluate(factor);
    t->localPosition = m_start + (EndPos - m_start) * c;
}

} // namespace GameBase::Tool::Tween
