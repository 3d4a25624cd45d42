#include "Varkoss/Enemy/ParentOffsetAnchor.h"

#include "Engine/Core/SceneObject.h"

namespace Varkoss {

void ParentOffsetAnchor::LateUpdate() {
    Engine::Transform& self = GetTransform();
    Engine::Transform* parent = self.Parent();
    if (!parent) return;
    const glm::vec3 anchor = parent->Position();
    // The parent's matrix once, for reading the own height and for writing the new place (what
    // Position and SetPosition would each build again).
    const glm::mat4 toWorld = parent->LocalToWorld();
    const float z = glm::vec3(toWorld * glm::vec4(self.localPosition, 1.0f)).z;
    const glm::vec3 world(anchor.x + offset.x, anchor.y + offset.y, z);
    self.localPosition = glm::vec3(glm::inverse(toWorld) * glm::vec4(world, 1.0f));
    if (keepLevel) self.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

} // namespace Varkoss
