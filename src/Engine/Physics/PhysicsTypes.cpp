/*
 * Ties the physics components and the settings asset to the type names used in asset files.
 * Physics2DSetting::Load calls it, so creating a physics world registers them too.
 */
#include "Engine/Physics/PhysicsTypes.h"

#include "Engine/Physics/BoxCollider2D.h"
#include "Engine/Physics/CircleCollider2D.h"
#include "Engine/Physics/EdgeCollider2D.h"
#include "Engine/Physics/Physics2DSetting.h"
#include "Engine/Physics/PolygonCollider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Resources/TypeRegistry.h"

namespace Engine {

void RegisterPhysicsTypes() {
    // Files refer to these strings, so renaming a class must leave its string unchanged.
    TypeRegistry::Register<CircleCollider2D>("CircleCollider2D");
    TypeRegistry::Register<BoxCollider2D>("BoxCollider2D");
    TypeRegistry::Register<PolygonCollider2D>("PolygonCollider2D");
    TypeRegistry::Register<EdgeCollider2D>("EdgeCollider2D");
    TypeRegistry::Register<Rigidbody2D>("Rigidbody2D");
    TypeRegistry::Register<Physics2DSetting>("Physics2DSetting");
}

} // namespace Engine
