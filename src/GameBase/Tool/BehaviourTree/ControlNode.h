#pragma once
#include "GameBase/Tool/BehaviourTree/TreeNode.h"

#include <memory>
#include <vector>

namespace GameBase::Tool::BehaviourTree {

/// A node that runs child nodes, which it owns. Preparing it prepares every child; it begins
/// Processing when it has children and completes at once when it has none.
class ControlNode : public TreeNode {
public:
    const std::vector<std::unique_ptr<TreeNode>>& SubNodes() const { return m_subNodes; }
    /// Replaces the children (the old ones are destroyed) and goes back to the first child.
    void SetSubNodes(std::vector<std::unique_ptr<TreeNode>> nodes);
    /// Appends a child and returns it (owned by this node).
    TreeNode* AddSubNode(std::unique_ptr<TreeNode> node);
    /// The child at the current index, or null past the end.
    TreeNode* CurrentSubNode() const;
    int CurrentIndex() const { return m_curNodeIndex; }

    void Prepare() override;
    NodeStatus Begin() override;

protected:
    /// Moves to the next child; true while the index is still below the child count.
    bool Next();

    std::vector<std::unique_ptr<TreeNode>> m_subNodes;
    int m_curNodeIndex = 0;
};

} // namespace GameBase::Tool::BehaviourTree
