#pragma once
#include "GameBase/Tool/BehaviourTree/ControlNode.h"

namespace GameBase::Tool::BehaviourTree {

/// Tries its children one after another, one step per tick, until one completes; breaks when
/// the last one breaks.
class Selector : public ControlNode {
public:
    NodeStatus Process() override;
};

} // namespace GameBase::Tool::BehaviourTree
