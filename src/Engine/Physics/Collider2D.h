#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class b2Body;

namespace Engine {

class ColliderShapes;
class PhysicsWorld2D;
class Rigidbody2D;

/// Base of the 2D colliders. While it is active and enabled a collider has a Box2D body of its own
/// in its runtime's physics world, placed each physics step where its object's transform says.
/// The body only detects: nothing it touches is pushed. Its type follows the Rigidbody2D on the
/// object or the nearest ancestor (none: static). Colliders of one object, or of one Rigidbody2D,
/// never report contacts with each other; static and kinematic colliders only with dynamic ones.
/// Shapes follow the object's scale and the fields below, rebuilt in place when they change.
/// The reports go to the other components of the object (and of the body's object); colliders
/// and bodies themselves get none, which is why the concrete collider classes are final.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    glm::vec2 offset{0.0f}; ///< shape centre in the object's local space, world units before scale
    bool isTrigger = false; ///< reports OnTrigger* (no contact points) instead of OnCollision*

    void OnEnable() override;
    void OnDisable() override;

    /// The Rigidbody2D this collider moves with, or null when it is static. Valid while enabled.
    Rigidbody2D* AttachedRigidbody() const { return m_rigidbody.Get(); }
    /// The Box2D body while the collider is in the world, else null, placed where the collider was
    /// at the last physics step or query. Engine code and tests only.
    b2Body* Body() const;
    /// Appends the collider's shapes in body space for an object of lossy scale `scale`.
    /// Logs and adds nothing for fields that make no shape (a negative radius, fewer than 3 points).
    virtual void BuildShapes(const glm::vec2& scale, ColliderShapes& out) const = 0;

protected:
    template <class V> void VisitBaseFields(V& v) {
        v("offset", offset);
        v("isTrigger", isTrigger);
    }
    /// True when a field of the derived shape changed since the last RememberGeometry.
    virtual bool GeometryChanged() const = 0;
    /// Keeps the derived shape's fields to compare against later.
    virtual void RememberGeometry() = 0;

private:
    friend class PhysicsWorld2D;

    PhysicsWorld2D* m_world = nullptr; ///< set on first enable; cleared when the world shuts down
    b2Body* m_body = nullptr;
    Ref<Rigidbody2D> m_rigidbody;
    const Rigidbody2D* m_rigidbodyRaw = nullptr; ///< the same, only to compare with (never read through)
    bool m_rigidbodyAbove = false;               ///< the Rigidbody2D is on an ancestor, not on this object
    uint32_t m_slot = UINT32_MAX;      ///< our id in the world, kept from first enable to destruction
    uint32_t m_liveIndex = UINT32_MAX; ///< position in the world's list of colliders in the world
    // What the body was last built from, compared each step.
    glm::vec2 m_position{0.0f};
    glm::quat m_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float m_angle = 0.0f; ///< m_rotation as Box2D's angle, radians
    glm::vec2 m_scale{1.0f};
    glm::vec2 m_builtOffset{0.0f};
    bool m_builtTrigger = false;
};

} // namespace Engine
