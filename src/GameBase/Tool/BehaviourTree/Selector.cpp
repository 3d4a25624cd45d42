/*
 * Steps the current child and moves on only after a Break, so children behind the first success
 * never run.
 */
#include "GameBase/Tool/BehaviourTree/Selector.h"

namespace GameBase::Tool::BehaviourTree {

NodeStatus Selector::Process() {
    TreeNode* current = CurrentSubNode();
    if (!current) return NodeStatus::Complete;
    switch (current->Execute()) {
    case NodeStatus::Processing:
    case NodeStatus::Wait:
        return NodeStatus::Processing;
    case NodeStatus::Break:
        return Next() ? NodeStatus::Processing : NodeStatus::Break;
    // Takes Complete, but also None: a child that was never prepared ends the selector as a
    // success.
    default:
        return NodeStatus::Complete;
    }
}

} // namespace GameBase::Tool::BehaviourTree
