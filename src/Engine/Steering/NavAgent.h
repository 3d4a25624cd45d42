#pragma once
#include "Engine/Core/Component.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace Engine::Steering {

class SteeringSimulation;

/// A local-avoidance agent: give it a target and speeds, then ask it each frame how far to move.
/// It steers towards its target and around every other agent of its runtime's simulation; it
/// does not move its object itself. While disabled it is no obstacle and does not move.
class NavAgent : public Component {
public:
    ~NavAgent() override;

    float radius = 0.5f;      ///< world units
    float timeHorizon = 1.5f; ///< seconds ahead it keeps clear of other agents
    /// Finds its way round the blocks of the simulation's path field, and never walks into one.
    bool followPathField = false;

    template <class V> void VisitFields(V& v) {
        v("radius", radius);
        v("timeHorizon", timeHorizon);
        v("followPathField", followPathField);
    }

    void OnEnable() override;
    void OnDisable() override;

    /// Heads for `target` (world) at `speed`, world units per second; it may go up to
    /// `maxSpeed` to get out of another agent's way. The speed is capped by maxSpeed.
    void SetTarget(const glm::vec2& target, float speed, float maxSpeed);
    /// Stands still (others still steer around it); a target set later applies again.
    void ClearTarget() { m_hasTarget = false; }
    bool HasTarget() const { return m_hasTarget; }
    const glm::vec2& Target() const { return m_target; }

    /// This frame's move in world units for a frame of `dtSec`: the simulation velocity × dtSec.
    /// The first call in a frame steps the simulation of all agents. The caller applies it.
    glm::vec2 Displacement(float dtSec);
    /// The velocity chosen at the last simulation step, world units per second.
    glm::vec2 Velocity() const;

private:
    friend class SteeringSimulation;
    SteeringSimulation* m_sim = nullptr; ///< set on first enable; cleared when it shuts down
    uint32_t m_index = UINT32_MAX;       ///< position in the simulation while enabled
    glm::vec2 m_target{0.0f};
    float m_speed = 0.0f;
    float m_maxSpeed = 0.0f;
    bool m_hasTarget = false;
};

} // namespace Engine::Steering
