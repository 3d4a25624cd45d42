/*
 * Places the shadow in LateUpdate, after the frame's Update moves; without a controller the sun is
 * zero and the shadow shares its object's position.
 */
#include "Varkoss/Battle/ShadowHandler2D.h"

#include "Varkoss/Battle/GameController.h"

namespace Varkoss {

void ShadowHandler2D::LateUpdate() {
    Engine::SceneObject* target = shadow.Get();
    if (!target) return;
    const glm::vec3 sun =
        GameController::HasInstance() ? GameController::Instance()->SimulatedSunPos : glm::vec3(0.0f);
    target->GetTransform().SetPosition(GetTransform().Position() - glm::vec3(sun.x, sun.y, 0.0f) * height);
}

} // namespace Varkoss
