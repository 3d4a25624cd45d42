/*
 * Runs a timed phase by switching the enemy's move module on and off: Prepare and Begin switch it
 * on, and Process switches it off once the deadline set in Begin has passed.
 */
#include "Varkoss/Enemy/EnemyMoveBehaviour.h"

#include "Varkoss/Enemy/EnemyMoveModule.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

using GameBase::Tool::BehaviourTree::NodeStatus;

void EnemyMoveBehaviour::Init(CreatureDock* dock) {
    CreatureBehaviour::Init(dock);
    m_moveModule = dock ? dock->GetModule<EnemyMoveModule>() : nullptr;
    m_moveTime = dock && dock->CData() ? dock->CData()->GetFloat("MoveTime") : 0.0f;
}

void EnemyMoveBehaviour::SetMoving(bool moving) const {
    // Without a move module nothing is switched, but the phase still runs out its time.
    if (m_moveModule && Dock()) m_moveModule->SetEnable(moving);
}

void EnemyMoveBehaviour::Prepare() {
    SetMoving(true);
    CreatureBehaviour::Prepare();
}

NodeStatus EnemyMoveBehaviour::Begin() {
    SetMoving(true);
    m_stopTime = GameWorld::GameTime() + m_moveTime;
    return NodeStatus::Processing;
}

NodeStatus EnemyMoveBehaviour::Process() {
    if (GameWorld::GameTime() > m_stopTime) {
        SetMoving(false);
        return NodeStatus::Complete;
    }
    return NodeStatus::Processing;
}

} // namespace Varkoss
