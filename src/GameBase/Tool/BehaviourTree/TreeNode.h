#pragma once
#include "GameBase/Tool/BehaviourTree/NodeStatus.h"

namespace GameBase::Tool::BehaviourTree {

class BehaviourTree;

/// A node of a behaviour tree. Prepare puts it in Ready; each Execute is one step: Begin, then
/// Process or Wait until one of them returns Complete or Break. Only Prepare brings a finished
/// node back. Nodes are owned by their parent control node (or the tree, for the root).
class TreeNode {
public:
    virtual ~TreeNode() = default;

    NodeStatus Status() const { return m_status; }
    /// The owning tree; nothing sets it for you (nodes that need the blackboard are given it).
    BehaviourTree* Tree = nullptr;

    /// Makes the node ready to begin again.
    virtual void Prepare() { m_status = NodeStatus::Ready; }
    /// First step of a run.
    virtual NodeStatus Begin() { return NodeStatus::Processing; }
    /// A step while the status is Wait.
    virtual NodeStatus Wait() { return NodeStatus::Complete; }
    /// A step while the status is Processing.
    virtual NodeStatus Process() { return NodeStatus::Complete; }
    /// One step: Begin, Process or Wait by the current status; stores and returns the result.
    /// A node that is not prepared or has finished does nothing and returns its status.
    virtual NodeStatus Execute();

protected:
    NodeStatus m_status = NodeStatus::None;
};

} // namespace GameBase::Tool::BehaviourTree
