#pragma once
#include "Varkoss/Enemy/CreatureBehaviour.h"

namespace Varkoss {

class EnemyMoveModule;

/// Move phase: the enemy's EnemyMoveModule runs for the record's "MoveTime" seconds of battle
/// time, then is switched off. Preparing the node already switches it on.
class EnemyMoveBehaviour : public CreatureBehaviour {
public:
    float MoveTime() const { return m_moveTime; }

    void Init(CreatureDock* dock) override;
    void Prepare() override;
    GameBase::Tool::BehaviourTree::NodeStatus Begin() override;
    GameBase::Tool::BehaviourTree::NodeStatus Process() override;

private:
    void SetMoving(bool moving) const;

    EnemyMoveModule* m_moveModule = nullptr; ///< owned by the dock, which outlives the tree
    float m_moveTime = 0.0f;
    float m_stopTime = 0.0f;
};

} // namespace Varkoss
