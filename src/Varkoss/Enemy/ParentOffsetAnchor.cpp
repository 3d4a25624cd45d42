#include "Varkoss/Enemy/ParentOffsetAnchor.h"

#include "Engine/Core/SceneObject.h"

namespace Varkoss {

void ParentOffsetAnchor::LateUpdate() {
    Engine::Transform& self = GetTransform();
    Engine::Transform* parent = self.Parent();
    if (!parent) return;
    const glm::vec3 anchor = parent->Position();
    self.SetPosition(glm::vec3(anchor.x + offset.x, anchor.y + offset.y, self.Position().z));
    if (keepLevel) self.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

} // namespace Varkoss
