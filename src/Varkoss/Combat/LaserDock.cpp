/*
 * Shows, hides and stretches the two parts of a beam, skipping a part that is not set.
 */
#include "Varkoss/Combat/LaserDock.h"

namespace Varkoss {

void LaserDock::SetBodyActive(bool active) {
    if (Engine::SceneObject* b = body.Get(); b && b->ActiveSelf() != active) b->SetActive(active);
}

void LaserDock::SetHitActive(bool active) {
    if (Engine::SceneObject* hit = LaserHit.Get(); hit && hit->ActiveSelf() != active) hit->SetActive(active);
}

void LaserDock::Stretch(float length) {
    Engine::SceneObject* b = body.Get();
    if (!b) return;
    Engine::Transform& t = b->GetTransform();
    const float base = bodyBaseLength > 0.0f ? bodyBaseLength : 1.0f;
    t.localScale = glm::vec3(t.localScale.x, length / base, 1.0f);
    // A length of 6 on a base of 2 gives scale 3, centred at y 3, so the near end stays at the
    // dock.
    t.localPosition = glm::vec3(0.0f, length * 0.5f, 0.0f);
}

} // namespace Varkoss
