#pragma once
#include <glm/glm.hpp>

namespace Engine {

class Collider2D;
class SceneObject;

/// One collider a ray passes through. Transient: the collider may go away after the frame.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    glm::vec2 point{0.0f};  ///< where the ray enters the collider (the origin when it starts inside)
    glm::vec2 normal{0.0f}; ///< surface normal at the point (against the ray when it starts inside)
    float distance = 0.0f;  ///< world units from the origin
    float fraction = 0.0f;  ///< distance / the ray's length

    SceneObject* GetSceneObject() const;
};

} // namespace Engine
