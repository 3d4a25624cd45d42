#pragma once
#include "Engine/Core/Component.h"

#include <glm/glm.hpp>

namespace Engine {

/// Numbers are stored in templates and fixed.
enum class RigidbodyType2D : int { Dynamic = 0, Kinematic = 1, Static = 2 };

/// Marks an object (and the colliders on it and below it) as moving. Game code still moves it by
/// its transform: bodies are placed, never simulated. Dynamic bodies report contacts with every
/// other body; kinematic and static ones only with dynamic ones.
class Rigidbody2D final : public Component {
public:
    /// Read when the body is enabled; change it later with SetBodyType.
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;

    template <class V> void VisitFields(V& v) { v("bodyType", bodyType); }

    void OnEnable() override;
    void OnDisable() override;

    /// Changes the type of the bodies of the colliders on this object and below. Their contacts
    /// end (with end reports) and those still touching begin again at the next physics step.
    void SetBodyType(RigidbodyType2D type);

    /// The object's world position in the plane.
    glm::vec2 Position() const;
    /// Moves the object (its transform) to a world position; its z stays.
    void MovePosition(const glm::vec2& position);
    /// The object's rotation about the screen normal, degrees.
    float Rotation() const;
    void MoveRotation(float degrees);
};

} // namespace Engine
