#pragma once
#include <glm/glm.hpp>

namespace Engine {

/// One point of a contact, in world units, as seen from the collider that receives the report.
struct ContactPoint2D {
    glm::vec2 point{0.0f};   ///< where the two colliders touch
    glm::vec2 normal{0.0f};  ///< unit vector from the other collider towards this one
    float separation = 0.0f; ///< negative while the shapes overlap
};

} // namespace Engine
