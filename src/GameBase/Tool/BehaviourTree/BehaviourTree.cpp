/*
 * Resets the tree and its blackboard, and turns the root's status into one action per tick.
 */
#include "GameBase/Tool/BehaviourTree/BehaviourTree.h"

namespace GameBase::Tool::BehaviourTree {

void BehaviourTree::Prepare() {
    m_billboard = Billboard{};
    if (m_root) m_root->Prepare();
}

const std::any* BehaviourTree::GetVal(std::string_view key) const {
    auto it = m_billboard.find(key);
    return it == m_billboard.end() ? nullptr : &it->second;
}

void BehaviourTree::Tick(TreeNode* root) {
    if (!root) return;
    // Status is read once, so a root that finishes in Execute is prepared on the next tick. That
    // restart leaves the blackboard as it was.
    const NodeStatus status = root->Status();
    if (IsRunnable(status))
        root->Execute();
    else if (IsFinished(status))
        root->Prepare();
}

} // namespace GameBase::Tool::BehaviourTree
