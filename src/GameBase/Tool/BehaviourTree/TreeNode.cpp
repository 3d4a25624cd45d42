/*
 * Picks the handler from the stored status and stores its result over it, so each call makes at
 * most one transition.
 */
#include "GameBase/Tool/BehaviourTree/TreeNode.h"

namespace GameBase::Tool::BehaviourTree {

NodeStatus TreeNode::Execute() {
    switch (m_status) {
    case NodeStatus::Ready:
        m_status = Begin();
        break;
    case NodeStatus::Processing:
        m_status = Process();
        break;
    case NodeStatus::Wait:
        m_status = Wait();
        break;
    default:
        break;
    }
    return m_status;
}

} // namespace GameBase::Tool::BehaviourTree
