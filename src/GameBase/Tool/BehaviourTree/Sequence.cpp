/*
 * Steps the current child and advances on success; finished children are not reset here, so
 * another run needs Prepare first.
 */
#include "GameBase/Tool/BehaviourTree/Sequence.h"

namespace GameBase::Tool::BehaviourTree {

NodeStatus Sequence::Process() {
    TreeNode* current = CurrentSubNode();
    if (!current) return NodeStatus::Complete;
    switch (current->Execute()) {
    case NodeStatus::Processing:
    case NodeStatus::Wait:
        return NodeStatus::Processing;
    case NodeStatus::Complete:
        return Next() ? NodeStatus::Processing : NodeStatus::Complete;
    case NodeStatus::Break:
        return NodeStatus::Break;
    default:
        // A child still at None lands here, ending the sequence as Complete without trying the
        // children after it.
        return NodeStatus::Complete;
    }
}

} // namespace GameBase::Tool::BehaviourTree
