#include "Engine/Steering/SteeringSimulation.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/WorkerPool.h"
#include "Engine/Steering/NavAgent.h"
#include "Engine/Steering/VelocityObstacle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace Engine::Steering {
namespace {

constexpr int kNeighbourLimit = 32;
// A big crowd is stepped in runs of at least this many agents on the worker threads too; a
// smaller one would spend more on waking the threads than it saves.
constexpr uint32_t kAgentsPerRun = 512;
// How far a blocked agent turns its preferred heading to the right: 0.2 rad, about 11°.
constexpr float kKeepRightCos = 0.98006658f;
constexpr float kKeepRightSin = 0.19866933f;

std::unordered_map<Runtime*, std::unique_ptr<SteeringSimulation>>& Owned() {
    static std::unordered_map<Runtime*, std::unique_ptr<SteeringSimulation>> sims;
    return sims;
}

struct Neighbour {
    float distSq;
    uint32_t index;
};

} // namespace

SteeringSimulation& SteeringSimulation::Install(Runtime& runtime) {
    if (auto* sim = runtime.GetSubsystem<SteeringSimulation>()) return *sim;
    // Replaces one left by an earlier runtime that had the same address.
    auto& owned = Owned()[&runtime];
    owned = std::make_unique<SteeringSimulation>(runtime);
    runtime.AddSubsystem(owned.get());
    return *owned;
}

SteeringSimulation::SteeringSimulation(Runtime& runtime) : m_runtime(runtime) {
    m_agents.reserve(256);
    m_positions.reserve(256);
}

void SteeringSimulation::OnShutdown(Runtime& runtime) {
    for (AgentState& a : m_agents) {
        a.agent->m_sim = nullptr;
        a.agent->m_index = UINT32_MAX;
    }
    m_agents.clear();
    runtime.RemoveSubsystem(this);
    auto& owned = Owned();
    auto it = owned.find(&runtime);
    if (it != owned.end() && it->second.get() == this) {
        std::unique_ptr<SteeringSimulation> self = std::move(it->second);
        owned.erase(it);
        self.reset(); // frees this simulation: nothing after this line touches it
    }
}

void SteeringSimulation::SetNeighbourDistance(float distance) {
    if (distance > 0.0f && std::isfinite(distance)) m_neighbourDistance = distance;
}

void SteeringSimulation::SetMaxNeighbours(int count) {
    m_maxNeighbours = std::clamp(count, 1, kNeighbourLimit);
}

void SteeringSimulation::Add(NavAgent& agent) {
    if (agent.m_index != UINT32_MAX) return;
    agent.m_index = static_cast<uint32_t>(m_agents.size());
    AgentState& state = m_agents.emplace_back();
    state.agent = &agent;
}

void SteeringSimulation::Remove(NavAgent& agent) {
    const uint32_t index = agent.m_index;
    if (index == UINT32_MAX) return;
    m_agents[index] = m_agents.back();
    m_agents[index].agent->m_index = index;
    m_agents.pop_back();
    agent.m_index = UINT32_MAX;
}

void SteeringSimulation::StepIfNewFrame(float dtSec) {
    const uint64_t frame = m_runtime.GetTime().frameCount;
    if (frame == m_steppedFrame) return;
    Step(dtSec);
}

glm::vec2 SteeringSimulation::PreferredVelocity(const AgentState& agent, const glm::vec2& position,
                                                float dtSec) const {
    if (!agent.hasTarget) return glm::vec2(0.0f);
    const glm::vec2 toTarget = agent.target - position;
    const float dist = std::sqrt(glm::dot(toTarget, toTarget));
    const float speed = std::clamp(agent.speed, 0.0f, std::max(agent.maxSpeed, 0.0f));
    if (!(dist > 1e-6f) || speed <= 0.0f) return glm::vec2(0.0f);
    if (agent.followPathField && m_field && m_field->IsBuilt()) {
        const glm::vec2 way = m_field->Direction(position, agent.target);
        const glm::vec2 direct = toTarget / dist;
        // Off the straight line only while a block hides the target.
        if (glm::dot(way - direct, way - direct) > 1e-8f) return way * speed;
    }
    // Arrive exactly rather than overshoot and come back.
    if (dist <= speed * dtSec) return toTarget / dtSec;
    return toTarget * (speed / dist);
}

void SteeringSimulation::Step(float dtSec) {
    m_steppedFrame = m_runtime.GetTime().frameCount;
    if (!(dtSec > 0.0f)) return;
    const uint32_t count = static_cast<uint32_t>(m_agents.size());
    m_positions.resize(count);
    WorkerPool& pool = WorkerPool::Shared();
    // The agents' objects lie all over the heap: in a big crowd, reading them is most of the
    // step's misses, shared out like the steering below.
    pool.For(count, kAgentsPerRun, [this](uint32_t begin, uint32_t end) {
        for (uint32_t i = begin; i < end; ++i) {
            AgentState& a = m_agents[i];
            m_positions[i] = glm::vec2(a.agent->GetTransform().Position());
            // What others expect of it: it kept its velocity only if it moved by it.
            a.velocity = a.moved ? a.newVelocity : glm::vec2(0.0f);
            a.moved = false;
            const NavAgent& agent = *a.agent;
            a.radius = std::isfinite(agent.radius) ? std::max(agent.radius, 0.0f) : 0.0f;
            a.timeHorizon = agent.timeHorizon;
            a.target = agent.m_target;
            a.speed = agent.m_speed;
            a.maxSpeed = agent.m_maxSpeed;
            a.hasTarget = agent.m_hasTarget;
            a.followPathField = agent.followPathField;
        }
    });
    // Cells of about two agent widths: a nearest-few search mostly stays within a ring or two.
    float widest = 0.0f;
    for (const AgentState& a : m_agents)
        widest = std::max(widest, a.radius);
    m_grid.Build(m_positions.data(), count, std::clamp(2.0f * widest, 0.25f, m_neighbourDistance));

    // No agent's new velocity depends on another's, so the agents may be stepped in any order
    // and on any thread: a big crowd is cut into runs of the grid's order, one per task.
    const uint32_t* order = m_grid.Order();
    pool.For(count, kAgentsPerRun,
             [&](uint32_t begin, uint32_t end) { SteerRun(order + begin, order + end, dtSec); });
}

void SteeringSimulation::SteerRun(const uint32_t* begin, const uint32_t* end, float dtSec) {
    const float rangeSq = m_neighbourDistance * m_neighbourDistance;
    const int maxNeighbours = std::min(m_maxNeighbours, kNeighbourLimit);
    std::array<Neighbour, kNeighbourLimit> near;
    std::array<HalfPlane, kNeighbourLimit> planes;
    // In the grid's order, cell by cell: an agent's neighbours were mostly just stepped, so
    // their states are still in cache however many agents there are.
    for (const uint32_t* at = begin; at != end; ++at) {
        const uint32_t i = *at;
        AgentState& a = m_agents[i];
        const AgentState& agent = a;
        const glm::vec2 p = m_positions[i];
        // The nearest few within range, kept sorted nearest first.
        int found = 0;
        float wanted = rangeSq;
        m_grid.Search(p, rangeSq, [&](uint32_t j, const glm::vec2& q) {
            const glm::vec2 d = q - p;
            const float distSq = glm::dot(d, d);
            if (!(distSq < wanted) || j == i) return wanted; // also skips broken (NaN) positions
            int slot = found < maxNeighbours ? found++ : found - 1;
            for (; slot > 0 && near[static_cast<size_t>(slot - 1)].distSq > distSq; --slot)
                near[static_cast<size_t>(slot)] = near[static_cast<size_t>(slot - 1)];
            near[static_cast<size_t>(slot)] = Neighbour{distSq, j};
            if (found == maxNeighbours) wanted = near[static_cast<size_t>(found - 1)].distSq;
            return wanted;
        });
        const VelocityObstacle::Agent self{p, a.velocity, a.radius, i};
        for (int k = 0; k < found; ++k) {
            const uint32_t j = near[static_cast<size_t>(k)].index;
            const VelocityObstacle::Agent other{m_positions[j], m_agents[j].velocity, m_agents[j].radius, j};
            planes[static_cast<size_t>(k)] =
                VelocityObstacle::Avoid(self, other, std::max(agent.timeHorizon, dtSec), dtSec);
        }
        glm::vec2 preferred = PreferredVelocity(agent, p, dtSec);
        // Keep right when the way is blocked: head-on crowds then swirl past each other rather
        // than stall in a symmetric standoff. A free way is taken straight.
        for (int k = 0; k < found; ++k)
            if (planes[static_cast<size_t>(k)].Violation(preferred) > 0.0f) {
                preferred = glm::vec2(kKeepRightCos * preferred.x + kKeepRightSin * preferred.y,
                                      -kKeepRightSin * preferred.x + kKeepRightCos * preferred.y);
                break;
            }
        a.newVelocity =
            VelocityObstacle::Solve(planes.data(), static_cast<size_t>(found), preferred, agent.maxSpeed);
        // An agent placed at a broken position stands still rather than spread NaN to the others.
        if (!std::isfinite(a.newVelocity.x) || !std::isfinite(a.newVelocity.y))
            a.newVelocity = glm::vec2(0.0f);
        // Blocks hold it back: it slides along them, and one pushed into a block steps out.
        if (agent.followPathField && m_field && m_field->IsBuilt()) {
            const glm::vec2 to = m_field->PushOut(p + a.newVelocity * dtSec, a.radius);
            a.newVelocity = (to - p) / dtSec;
        }
    }
}

} // namespace Engine::Steering
