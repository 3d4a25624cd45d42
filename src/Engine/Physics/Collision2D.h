#pragma once
#include "Engine/Physics/ContactPoint2D.h"

#include <array>

namespace Engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;

/// A contact report handed to OnCollisionEnter/Stay/Exit. Transient: valid during the hook only.
struct Collision2D {
    /// Contact points beyond this many (long edges against long edges) are dropped.
    static constexpr int kMaxContacts = 4;

    Collider2D* collider = nullptr;      ///< the other object's collider; null if it is already gone
    Collider2D* otherCollider = nullptr; ///< this object's collider that takes part
    int contactCount = 0;                ///< 0 in end reports
    std::array<ContactPoint2D, kMaxContacts> contacts{};

    const ContactPoint2D& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
    /// The other object, or null.
    SceneObject* GetSceneObject() const;
    /// The body component the other collider belongs to, or null for a static collider.
    Rigidbody2D* GetRigidbody() const;
};

} // namespace Engine
