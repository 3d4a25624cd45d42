#pragma once
#include <glm/glm.hpp>

namespace Engine::Steering {

/// The velocities v with dot(v - point, normal) >= 0; `normal` is unit length.
struct HalfPlane {
    glm::vec2 point{0.0f};
    glm::vec2 normal{1.0f, 0.0f};

    /// How far v lies outside (positive) or inside (negative), in velocity units.
    float Violation(const glm::vec2& v) const { return glm::dot(point - v, normal); }
};

} // namespace Engine::Steering
