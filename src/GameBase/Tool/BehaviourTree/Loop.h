#pragma once
#include "GameBase/Tool/BehaviourTree/ControlNode.h"

namespace GameBase::Tool::BehaviourTree {

/// Runs its children in order LoopTimes times, then completes. A child that breaks counts as
/// done. With LoopTimes 0 or less it completes at its first Process without running a child.
class Loop : public ControlNode {
public:
    /// Passes over the children.
    int LoopTimes = 0;
    int LoopCount() const { return m_loopCount; }

    NodeStatus Begin() override;
    NodeStatus Process() override;

private:
    int m_loopCount = 0;
};

} // namespace GameBase::Tool::BehaviourTree
