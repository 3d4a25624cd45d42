#pragma once
#include "Varkoss/Enemy/CreatureBehaviour.h"

namespace Varkoss {

/// A forward lunge driven by the animation: Begin sets the animator's "Shoot" trigger; the
/// enemy then waits for the clip's "JumpStart" event, rushes along its facing at three times its
/// walking speed and ends the phase at "JumpEnd". Map blocks hold the lunge back as they hold a
/// walking enemy.
class EnemyJumpBehaviour : public CreatureBehaviour {
public:
    /// The lunge's speed over the record's moveSpeed.
    static constexpr float JUMP_SPEED_FACTOR = 3.0f;

    ~EnemyJumpBehaviour() override;

    bool IsStartJump() const { return m_isStartJump; }
    bool IsFinishJump() const { return m_isFinishJump; }

    /// Registers "JumpStart" and "JumpEnd".
    void Init(CreatureDock* dock) override;
    GameBase::Tool::BehaviourTree::NodeStatus Begin() override;
    GameBase::Tool::BehaviourTree::NodeStatus Process() override;

    void OnJumpStart() { m_isStartJump = true; }
    void OnJumpEnd() { m_isFinishJump = true; }

private:
    bool m_isFinishJump = false;
    bool m_isStartJump = false;
};

} // namespace Varkoss
