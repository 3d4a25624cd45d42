#pragma once

namespace Engine {

/// Registers the physics components and the Physics2DSetting asset with the TypeRegistry, so
/// templates can list them ({"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}).
/// Safe to call more than once.
void RegisterPhysicsTypes();

} // namespace Engine
