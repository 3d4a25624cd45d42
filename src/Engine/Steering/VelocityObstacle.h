#pragma once
#include "Engine/Steering/HalfPlane.h"

#include <cstddef>
#include <cstdint>

namespace Engine::Steering {

/// Reciprocal velocity obstacles, in their optimal half-plane form: each of two agents takes
/// half the change of velocity that keeps them apart for a time horizon, and the agent's new
/// velocity is the one closest to its preferred velocity that every half-plane allows.
class VelocityObstacle {
public:
    /// One agent's part of the avoidance of another.
    struct Agent {
        glm::vec2 position{0.0f};
        glm::vec2 velocity{0.0f};
        float radius = 0.0f;
        uint32_t id = 0; ///< breaks the tie between agents exactly on top of each other
    };

    /// The half-plane of velocities that keep `self` clear of `other` for `horizonSec`, given
    /// that `other` does its half. When they already overlap it asks to be apart within `dtSec`.
    static HalfPlane Avoid(const Agent& self, const Agent& other, float horizonSec, float dtSec);

    /// The velocity within `maxSpeed` closest to `preferred` that all planes allow; when no
    /// velocity does, the one that violates the worst of them least.
    static glm::vec2 Solve(const HalfPlane* planes, size_t count, const glm::vec2& preferred, float maxSpeed);

private:
    static bool SolveOnLine(const HalfPlane* planes, size_t index, float maxSpeed, const glm::vec2& target,
                            bool directionOnly, glm::vec2& result);
    static size_t SolvePlanes(const HalfPlane* planes, size_t count, float maxSpeed, const glm::vec2& target,
                              bool directionOnly, glm::vec2& result);
    static void SolveLeastViolation(const HalfPlane* planes, size_t count, size_t firstFailed, float maxSpeed,
                                    glm::vec2& result);
};

} // namespace Engine::Steering
