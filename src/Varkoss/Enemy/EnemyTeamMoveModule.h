#pragma once
#include "Engine/Core/Object.h"
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Entity/Module.h"

#include <glm/glm.hpp>

namespace Varkoss {

class EnemyTeamDock;

/// A formation member: keeps its world offset from the leader, walking there at its record's
/// speed each physics step; without a leader it dies.
class EnemyTeamMoveModule : public Module<EnemyDock> {
public:
    explicit EnemyTeamMoveModule(EnemyDock& dock) : Module<EnemyDock>(dock) {}

    /// The leader, or null (gone).
    EnemyTeamDock* Leader() const { return m_leader.Get(); }
    glm::vec3 Offset() const { return m_offset; }

    /// Leader and the world offset from it as the two stand now.
    void SetLeader(EnemyTeamDock* leader);

    /// A new life has no leader until its team sets one.
    void Init(const InitParams& param) override;
    /// Registers "Dead": a dying member leaves its leader's list.
    void Awake() override;
    void FixedUpdate() override;

private:
    void OnDead();

    Engine::Ref<EnemyTeamDock> m_leader;
    glm::vec3 m_offset{0.0f};
};

} // namespace Varkoss
