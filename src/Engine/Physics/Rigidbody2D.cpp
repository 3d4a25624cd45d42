/*
 * Ties a scene object's body type to the physics world: enabling, disabling or retyping the body
 * asks the world to refresh the bodies under this object. Position and rotation go straight to the
 * transform.
 */
#include "Engine/Physics/Rigidbody2D.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/PhysicsWorld2D.h"

namespace Engine {

void Rigidbody2D::OnEnable() {
    // Colliders below may have gone in as static before this body was enabled.
    if (auto* world = GetSceneObject()->GetRuntime().GetSubsystem<PhysicsWorld2D>())
        world->RefreshBodyTypes(*GetSceneObject(), nullptr);
}

void Rigidbody2D::OnDisable() {
    if (auto* world = GetSceneObject()->GetRuntime().GetSubsystem<PhysicsWorld2D>())
        world->RefreshBodyTypes(*GetSceneObject(), this);
}

// The same type returns early, so contacts are not ended for nothing. On an inactive body only the
// field changes, and OnEnable hands it to the world later.
void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType) return;
    bodyType = type;
    if (!IsActiveAndEnabled()) return;
    if (auto* world = GetSceneObject()->GetRuntime().GetSubsystem<PhysicsWorld2D>())
        world->RefreshBodyTypes(*GetSceneObject(), nullptr);
}

glm::vec2 Rigidbody2D::Position() const {
    return glm::vec2(GetTransform().Position());
}

void Rigidbody2D::MovePosition(const glm::vec2& position) {
    Transform& t = GetTransform();
    t.SetPosition(glm::vec3(position, t.Position().z));
}

float Rigidbody2D::Rotation() const {
    return GetTransform().EulerZ();
}

void Rigidbody2D::MoveRotation(float degrees) {
    GetTransform().SetEulerZ(degrees);
}

} // namespace Engine
