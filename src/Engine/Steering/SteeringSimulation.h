#pragma once
#include "Engine/Core/Subsystem.h"
#include "Engine/Steering/NeighbourGrid.h"
#include "Engine/Steering/PathField.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace Engine::Steering {

class NavAgent;

/// Every enabled NavAgent of one runtime, stepped together once per frame (on the first
/// Displacement asked in it): each agent's preferred velocity heads for its target, and its new
/// velocity is the nearest one that avoids its nearest neighbours (reciprocal velocity
/// obstacles, see VelocityObstacle); an agent whose way is blocked turns its preferred heading a
/// little to the right, so crowds meeting head-on swirl past rather than stall. An agent that
/// reaches its target stops on it. Neighbours come from a uniform grid: O(n) per frame for
/// crowds of bounded density. Agents moved by something else still count at their new place.
/// Agents that follow the path field (if one is set) head round its blocks instead of straight
/// at a target they cannot see, and their velocity never carries them into a block.
/// Main thread only (a big crowd's step shares its work with the WorkerPool); allocates nothing
/// once the largest crowd has been seen.
class SteeringSimulation : public Subsystem {
public:
    /// The runtime's simulation, made and added on first use; freed at the runtime's shutdown.
    static SteeringSimulation& Install(Runtime& runtime);

    explicit SteeringSimulation(Runtime& runtime);
    void OnShutdown(Runtime& runtime) override;

    /// Agents farther apart than this (world units, centre to centre) ignore each other.
    float NeighbourDistance() const { return m_neighbourDistance; }
    void SetNeighbourDistance(float distance);
    /// Each agent avoids at most this many nearest neighbours (1-32).
    int MaxNeighbours() const { return m_maxNeighbours; }
    void SetMaxNeighbours(int count);

    /// The blocks and the way round them for agents with followPathField; null for none.
    void SetPathField(std::shared_ptr<PathField> field) { m_field = std::move(field); }
    PathField* Field() const { return m_field.get(); }

    /// Steps all agents for a frame of `dtSec` now. Normally left to NavAgent::Displacement.
    void Step(float dtSec);
    size_t AgentCount() const { return m_agents.size(); }

private:
    friend class NavAgent;
    struct AgentState {
        NavAgent* agent = nullptr;
        glm::vec2 velocity{0.0f};    ///< the velocity it took at the last step
        glm::vec2 newVelocity{0.0f}; ///< the velocity of this step
        // Copied from the agent at each step, in one pass: the step then reads no agent object
        // again, which in a crowd of thousands is a cache miss each.
        float radius = 0.0f;
        float timeHorizon = 0.0f;
        glm::vec2 target{0.0f};
        float speed = 0.0f;
        float maxSpeed = 0.0f;
        bool hasTarget = false;
        bool followPathField = false;
        bool moved = false; ///< asked for its displacement since the last step
    };

    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    void StepIfNewFrame(float dtSec);
    glm::vec2 PreferredVelocity(const AgentState& agent, const glm::vec2& position, float dtSec) const;
    /// Steps the agents listed in [begin, end): writes only their newVelocity.
    void SteerRun(const uint32_t* begin, const uint32_t* end, float dtSec);

    Runtime& m_runtime;
    std::vector<AgentState> m_agents;
    std::vector<glm::vec2> m_positions;
    NeighbourGrid m_grid;
    std::shared_ptr<PathField> m_field;
    float m_neighbourDistance = 5.0f;
    int m_maxNeighbours = 10;
    uint64_t m_steppedFrame = UINT64_MAX;
};

} // namespace Engine::Steering
