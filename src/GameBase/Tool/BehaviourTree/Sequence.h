#pragma once
#include "GameBase/Tool/BehaviourTree/ControlNode.h"

namespace GameBase::Tool::BehaviourTree {

/// Runs its children one after another, one step per tick; breaks as soon as one breaks and
/// completes after the last one completes. The next child begins on the tick after.
class Sequence : public ControlNode {
public:
    NodeStatus Process() override;
};

} // namespace GameBase::Tool::BehaviourTree
