#pragma once
#include "Engine/Physics/RaycastHit2D.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <vector>

namespace Engine {

class Collider2D;
class PhysicsWorld2D;
class Runtime;

/// Queries and settings of the current runtime's physics world.
/// Layer masks have bit n set for layer n. Results are transient: use them within the frame.
class Physics2D {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    /// Every layer but 2, "Ignore Raycast".
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// The current runtime's world, made on first use (the runtime frees it at shutdown).
    static PhysicsWorld2D& World();
    /// The world of a given runtime, made on first use.
    static PhysicsWorld2D& Install(Runtime& runtime);

    /// Every collider along the ray, nearest first. Allocates the result: in per-frame code keep
    /// a vector and use the overload that fills it.
    static std::vector<RaycastHit2D> RaycastAll(const glm::vec2& origin, const glm::vec2& direction,
                                                float distance = Infinity,
                                                uint32_t layerMask = DefaultRaycastLayers);
    static int RaycastAll(const glm::vec2& origin, const glm::vec2& direction, float distance,
                          uint32_t layerMask, std::vector<RaycastHit2D>& out);
    /// Every collider overlapping the circle, each once.
    static std::vector<Collider2D*> OverlapCircleAll(const glm::vec2& center, float radius,
                                                     uint32_t layerMask = DefaultRaycastLayers);
    static int OverlapCircleAll(const glm::vec2& center, float radius, uint32_t layerMask,
                                std::vector<Collider2D*>& out);

    /// Whether the two layers report contacts with each other.
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
};

} // namespace Engine
