/*
 * Keeps a team member in its slot. The leader hands itself over once the member is placed, each
 * physics step moves the member towards the leader's position plus the stored offset, and losing
 * the leader becomes the member's own death.
 */
#include "Varkoss/Enemy/EnemyTeamMoveModule.h"

#include "GameBase/Util/SceneObjectExt.h"
#include "Varkoss/Enemy/EnemyTeamDock.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

void EnemyTeamMoveModule::SetLeader(EnemyTeamDock* leader) {
    m_leader = leader;
    m_offset = leader ? GetTransform().Position() - leader->GetTransform().Position() : glm::vec3(0.0f);
}

void EnemyTeamMoveModule::Init(const InitParams& param) {
    (void)param;
    m_leader = nullptr;
}

void EnemyTeamMoveModule::Awake() {
    Dock()->Register("Dead", Varkoss::Dock::Action(this, &EnemyTeamMoveModule::OnDead));
}

void EnemyTeamMoveModule::OnDead() {
    if (EnemyTeamDock* leader = m_leader.Get()) leader->RemoveMember(Dock());
}

void EnemyTeamMoveModule::FixedUpdate() {
    EnemyTeamDock* leader = m_leader.Get();
    // A leader back in the pool is gone as well: it may come out again as another team's.
    if (!leader || !leader->GetSceneObject()->ActiveInHierarchy()) {
        // Cleared before the call, so OnDead finds no leader and leaves the old one's list alone.
        m_leader = nullptr;
        Dock()->Call("Dead");
        return;
    }
    Engine::Transform& self = GetTransform();
    const glm::vec3 target = leader->GetTransform().Position() + m_offset;
    const float step = (Dock()->Data ? Dock()->Data->moveSpeed : 0.0f) * GameWorld::FixedDeltaTime();
    const glm::vec3 toTarget = target - self.Position();
    const float distance = glm::length(toTarget);
    // At speed 3 and a fixed step of 0.02 s, step is 0.06: a nearer member stays put and copies
    // the leader's rotation.
    if (distance < step) {
        self.SetRotation(leader->GetTransform().Rotation());
        return;
    }
    const glm::vec3 direction = toTarget / distance;
    self.SetPosition(self.Position() + direction * step);
    ::SceneObjectExt::FaceToDir(self, direction);
}

} // namespace Varkoss
