/*
 * Steps at most one child per Process and counts a pass when Next runs out of children.
 */
#include "GameBase/Tool/BehaviourTree/Loop.h"

namespace GameBase::Tool::BehaviourTree {

NodeStatus Loop::Begin() {
    m_loopCount = 0;
    return ControlNode::Begin();
}

NodeStatus Loop::Process() {
    if (m_loopCount >= LoopTimes) return NodeStatus::Complete;
    TreeNode* current = CurrentSubNode();
    if (!current) return NodeStatus::Complete;
    switch (current->Execute()) {
    case NodeStatus::Processing:
    case NodeStatus::Wait:
        return NodeStatus::Processing;
    case NodeStatus::Complete:
    case NodeStatus::Break:
        if (Next()) {
            CurrentSubNode()->Prepare();
        } else {
            // With LoopTimes 2 the count goes 0, 1, 2, and the Process call after the last child
            // ends reports Complete.
            ++m_loopCount;
            m_curNodeIndex = 0;
            // Finished children ignore Execute, so without this reset the next pass would run none
            // of them.
            for (auto& node : m_subNodes)
                node->Prepare();
        }
        return NodeStatus::Processing;
    default:
        return NodeStatus::Complete;
    }
}

} // namespace GameBase::Tool::BehaviourTree
