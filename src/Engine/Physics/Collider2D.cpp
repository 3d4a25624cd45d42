/*
 * Ties a collider to the physics world: the first enable finds the world, later ones reuse it, and
 * destruction releases the collider. The lookups of the report structs go through the collider
 * they hold.
 */
#include "Engine/Physics/Collider2D.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/Collision2D.h"
#include "Engine/Physics/PhysicsWorld2D.h"
#include "Engine/Physics/RaycastHit2D.h"
#include "Engine/Physics/Rigidbody2D.h"

namespace Engine {

Collider2D::~Collider2D() {
    // m_world is null when the collider was never enabled or the world shut down first.
    if (m_world) m_world->ReleaseCollider(*this);
}

void Collider2D::OnEnable() {
    if (!m_world) m_world = &PhysicsWorld2D::Install(GetSceneObject()->GetRuntime());
    m_world->AddCollider(*this);
}

b2Body* Collider2D::Body() const {
    if (m_world) m_world->PlaceBody(*this);
    return m_body;
}

void Collider2D::OnDisable() {
    if (m_world) m_world->RemoveCollider(*this);
}

SceneObject* Collision2D::GetSceneObject() const {
    return collider ? collider->GetSceneObject() : nullptr;
}

Rigidbody2D* Collision2D::GetRigidbody() const {
    return collider ? collider->AttachedRigidbody() : nullptr;
}

SceneObject* RaycastHit2D::GetSceneObject() const {
    return collider ? collider->GetSceneObject() : nullptr;
}

} // namespace Engine
