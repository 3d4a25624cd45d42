#include "GameBase/Tool/Tween/RotTweener.h"

namespace GameBase::Tool::Tween {
namespace {
// Normalised component-wise lerp, not clamped to [0, 1] (glm::lerp asserts on that).
glm::quat LerpUnclamped(const glm::quat& from, glm::quat to, float t) {
    if (glm::dot(from, to) < 0.0f) to = -to; // the shorter way round
    glm::quat q(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                from.z + (to.z - from.z) * t);
    const float len = glm::length(q);
    return len > 1e-6f ? q / len : to;
}
} // namespace

void RotTweener::Init() {
    Tweener::Init();
    if (Engine::Transform* t = Target()) m_start = t->Rotation();
}

void RotTweener::Action(float factor) {
    Engine::Transform* t = Target();
    if (!t) return;
    t->SetRotation(LerpUnclamped(m_start, EndRot, Evaluate(factor)));
}

} // namespace GameBase::Tool::Tween
