/*
 * Moves a scenery layer against the battle's view, from the one frame callback that UpdateType
 * selects.
 */
#include "Varkoss/Battle/PositionFixer.h"

#include "Varkoss/Battle/GameController.h"

namespace Varkoss {

void PositionFixer::Update() {
    if (UpdateType == Varkoss::UpdateType::Update) Fix();
}

void PositionFixer::LateUpdate() {
    if (UpdateType == Varkoss::UpdateType::LateUpdate) Fix();
}

void PositionFixer::Fix() {
    const glm::vec2 view =
        GameController::HasInstance() ? GameController::Instance()->ViewPos : glm::vec2(0.0f);
    // With Position.x 10, view.x 4 and Factor 0.5 the target x is 3.
    const glm::vec2 target = (Position - view) * Factor;
    Engine::Transform& t = GetTransform();
    const glm::vec3 at = t.Position();
    // LerpRate applies per call, not per second.
    const glm::vec2 to = Lerp ? glm::mix(glm::vec2(at), target, LerpRate) : target;
    t.SetPosition(glm::vec3(to, at.z));
}

} // namespace Varkoss
