#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Varkoss {

/// Angles between directions in the battle plane, in degrees, as the movers and aimers use them.
struct SteerMath {
    static constexpr glm::vec3 BACK{0.0f, 0.0f, -1.0f};
    static constexpr glm::vec3 WORLD_UP{0.0f, 1.0f, 0.0f};
    static constexpr glm::vec3 AXIS_Z{0.0f, 0.0f, 1.0f};

    /// Unsigned angle between two directions, 0 … 180; 0 when either is zero.
    static float Angle(const glm::vec3& from, const glm::vec3& to) {
        const float denom = glm::length(from) * glm::length(to);
        if (denom <= 1e-12f) return 0.0f;
        const float c = glm::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
        return glm::degrees(std::acos(c));
    }
    /// Angle from `from` to `to`, negative when turning from one to the other is clockwise about `axis`.
    static float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
        const float a = Angle(from, to);
        return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -a : a;
    }
    /// The rotation about z that turns the world up onto `direction` (unchanged for a zero direction).
    static glm::quat FaceRotation(const glm::vec3& direction) {
        const float a = Angle(direction, WORLD_UP);
        const float z = glm::cross(direction, WORLD_UP).z > 0.0f ? -a : a;
        return glm::angleAxis(glm::radians(z), AXIS_Z);
    }
    /// 2D distance in the battle plane.
    static float PlaneDistance(const glm::vec3& a, const glm::vec3& b) {
        return glm::length(glm::vec2(a.x - b.x, a.y - b.y));
    }
};

} // namespace Varkoss
