/*
 * Keeps the child list and the index that Loop, Selector and Sequence move through with Next, one
 * Execute at a time.
 */
#include "GameBase/Tool/BehaviourTree/ControlNode.h"

namespace GameBase::Tool::BehaviourTree {

// The new children keep their own status; any still at None ignore Execute until Prepare is
// called.
void ControlNode::SetSubNodes(std::vector<std::unique_ptr<TreeNode>> nodes) {
    m_subNodes = std::move(nodes);
    m_curNodeIndex = 0;
}

TreeNode* ControlNode::AddSubNode(std::unique_ptr<TreeNode> node) {
    m_subNodes.push_back(std::move(node));
    return m_subNodes.back().get();
}

TreeNode* ControlNode::CurrentSubNode() const {
    if (m_curNodeIndex < 0 || m_curNodeIndex >= static_cast<int>(m_subNodes.size())) return nullptr;
    return m_subNodes[static_cast<size_t>(m_curNodeIndex)].get();
}

void ControlNode::Prepare() {
    m_status = NodeStatus::Ready;
    for (auto& node : m_subNodes)
        node->Prepare();
    m_curNodeIndex = 0;
}

NodeStatus ControlNode::Begin() {
    return m_subNodes.empty() ? NodeStatus::Complete : NodeStatus::Processing;
}

bool ControlNode::Next() {
    // The index can come to rest at the child count, where CurrentSubNode gives null: with two
    // children it goes 0, 1 (true), 2 (false).
    ++m_curNodeIndex;
    return m_curNodeIndex < static_cast<int>(m_subNodes.size());
}

} // namespace GameBase::Tool::BehaviourTree
