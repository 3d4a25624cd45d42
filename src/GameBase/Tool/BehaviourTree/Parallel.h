#pragma once
#include "GameBase/Tool/BehaviourTree/ControlNode.h"

namespace GameBase::Tool::BehaviourTree {

/// Steps every child once per tick, in order. Never finishes on its own; finished children
/// simply stay finished.
class Parallel : public ControlNode {
public:
    NodeStatus Process() override;
};

} // namespace GameBase::Tool::BehaviourTree
