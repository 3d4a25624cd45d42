/*
 * Two events registered on the dock set flags, and Process polls them: it waits for the start
 * flag, moves the enemy on each call, and completes on the end flag. Begin clears both flags for a
 * new run, while the registrations last from Init to the destructor.
 */
#include "Varkoss/Enemy/EnemyJumpBehaviour.h"

#include "Engine/Animation/FrameAnimator.h"
#include "Varkoss/Enemy/EnemyPathField.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

using GameBase::Tool::BehaviourTree::NodeStatus;

EnemyJumpBehaviour::~EnemyJumpBehaviour() {
    // The dock outlives its trees: a tree rebuilt on reuse must not leave these handlers behind.
    if (CreatureDock* dock = Dock()) {
        dock->UnRegister("JumpStart", Varkoss::Dock::Action(this, &EnemyJumpBehaviour::OnJumpStart));
        dock->UnRegister("JumpEnd", Varkoss::Dock::Action(this, &EnemyJumpBehaviour::OnJumpEnd));
    }
}

void EnemyJumpBehaviour::Init(CreatureDock* dock) {
    CreatureBehaviour::Init(dock);
    if (!dock) return;
    dock->Register("JumpStart", Varkoss::Dock::Action(this, &EnemyJumpBehaviour::OnJumpStart));
    dock->Register("JumpEnd", Varkoss::Dock::Action(this, &EnemyJumpBehaviour::OnJumpEnd));
}

NodeStatus EnemyJumpBehaviour::Begin() {
    // Cleared before the trigger is set, or the flags of the last jump would finish this one at
    // once.
    m_isStartJump = false;
    m_isFinishJump = false;
    if (CreatureDock* dock = Dock())
        if (Engine::FrameAnimator* animator = dock->animator.Get()) animator->SetTrigger("Shoot");
    return NodeStatus::Processing;
}

NodeStatus EnemyJumpBehaviour::Process() {
    if (!m_isStartJump) return NodeStatus::Processing;
    if (m_isFinishJump) return NodeStatus::Complete;
    CreatureDock* dock = Dock();
    if (!dock) return NodeStatus::Processing;
    const float speed = dock->CData() ? dock->CData()->moveSpeed : 0.0f;
    Engine::Transform& t = dock->GetTransform();
    const glm::vec3 from = t.Position();
    // With moveSpeed 2 and a frame of 0.02 s the step is 2 * 3 * 0.02 = 0.12 units.
    t.SetPosition(from + t.Up() * (speed * JUMP_SPEED_FACTOR * GameWorld::DeltaTime()));
    EnemyPathField::HoldBack(*dock);
    return NodeStatus::Processing;
}

} // namespace Varkoss
