#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Steering/NavAgent.h"
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Entity/Module.h"
#include "Varkoss/Entity/SlowSources.h"

#include <glm/glm.hpp>

namespace Varkoss {

/// Chases the player's car through the object's local-avoidance agent (NavAgent) and turns the
/// body toward its motion. Close to the car (under CLOSE_DISTANCE) it re-targets every frame,
/// farther away only every 1 to 3 seconds of battle time. The agent follows the map's path field
/// (EnemyPathField): the enemy walks round walls and blocks to the car, never into them.
class EnemyMoveModule : public Module<EnemyDock> {
public:
    /// World units: nearer than this the target is refreshed each frame.
    static constexpr float CLOSE_DISTANCE = 5.0f;
    /// Seconds between target refreshes of a far enemy, drawn uniformly.
    static constexpr float MIN_SET_TARGET_DELAY = 1.0f;
    static constexpr float MAX_SET_TARGET_DELAY = 3.0f;
    /// Body turn speed set at Init, degrees per second.
    static constexpr float TURN_SPEED = 180.0f;

    explicit EnemyMoveModule(EnemyDock& dock) : Module<EnemyDock>(dock) {}

    /// The agent on the enemy's object; null when the template has none (then it stands still).
    Engine::Steering::NavAgent* rvoController() const { return m_rvoController.Get(); }
    float SetTargetDelay() const { return m_setTargetDelay; }
    /// Slowing obstacles it walks through (mud, wire); cleared for each new life.
    SlowSources& Slows() { return m_slows; }
    /// The steering speed: the record's moveSpeed, halved for each slowing obstacle.
    float CurrentSpeed() const;
    float NextSetTargetTime() const { return m_nextSetTargetTime; }

    /// Takes the agent; the record's moveSpeed becomes a uniform draw within
    /// moveSpeed × (1 ± GameSetting.enemySpeedOffset), turnSpeed 180, a first refresh delay.
    void Init(const InitParams& param) override;
    /// Sets the agent's target (see the class note), moves by its displacement for DeltaTime and
    /// turns toward it.
    void Update() override;
    /// The transform, the agent and the record Update reads first.
    void PrefetchFor(Engine::FrameHook hook) const override;

    /// Turns the up axis toward `direction` by at most turnSpeed × DeltaTime degrees.
    void TurnToDir(const glm::vec3& direction);

private:
    void SetTarget(const glm::vec2& target);

    Engine::Ref<Engine::Steering::NavAgent> m_rvoController;
    // Where the agent and the record were at Init: only ever prefetched, never read through.
    const void* m_agentSeen = nullptr;
    const void* m_agentLifeSeen = nullptr;
    const EnemyData* m_dataSeen = nullptr;
    SlowSources m_slows;
    float m_targetSpeed = 0.0f; ///< the speed the agent was last given
    float m_setTargetDelay = 0.0f;
    float m_nextSetTargetTime = 0.0f;
};

} // namespace Varkoss
