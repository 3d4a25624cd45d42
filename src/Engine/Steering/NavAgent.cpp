/*
 * Ties an agent to its runtime's simulation while enabled and turns the velocity chosen there into
 * a move for the caller.
 */
#include "Engine/Steering/NavAgent.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Steering/SteeringSimulation.h"

namespace Engine::Steering {

NavAgent::~NavAgent() {
    if (m_sim) m_sim->Remove(*this);
}

void NavAgent::OnEnable() {
    m_sim = &SteeringSimulation::Install(GetSceneObject()->GetRuntime());
    m_sim->Add(*this);
}

void NavAgent::OnDisable() {
    if (m_sim) m_sim->Remove(*this);
    // A disabled agent (a pooled enemy) may outlive the simulation; OnEnable finds it again.
    m_sim = nullptr;
}

void NavAgent::SetTarget(const glm::vec2& target, float speed, float maxSpeed) {
    m_target = target;
    m_speed = speed;
    m_maxSpeed = maxSpeed;
    m_hasTarget = true;
}

glm::vec2 NavAgent::Displacement(float dtSec) {
    // The negated comparison also rejects a NaN dtSec. An index of UINT32_MAX means the agent has
    // no slot in m_agents.
    if (!m_sim || m_index == UINT32_MAX || !(dtSec > 0.0f)) return glm::vec2(0.0f);
    // Must come before the slot is read, or the move would use last frame's velocity.
    m_sim->StepIfNewFrame(dtSec);
    auto& state = m_sim->m_agents[m_index];
    state.moved = true;
    return state.newVelocity * dtSec;
}

glm::vec2 NavAgent::Velocity() const {
    if (!m_sim || m_index == UINT32_MAX) return glm::vec2(0.0f);
    return m_sim->m_agents[m_index].newVelocity;
}

} // namespace Engine::Steering
