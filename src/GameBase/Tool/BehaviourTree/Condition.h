#pragma once
#include "GameBase/Tool/BehaviourTree/TreeNode.h"

#include <functional>

namespace GameBase::Tool::BehaviourTree {

/// A check that finishes in the step that begins it: Complete when it holds, else Break.
class Condition : public TreeNode {
public:
    /// Throws std::invalid_argument("检测条件的方法不能为空") when `check` is empty: a condition
    /// with nothing to check is a programming error, not a state to run with.
    explicit Condition(std::function<bool()> check);

    NodeStatus Begin() override;

private:
    std::function<bool()> m_check;
};

} // namespace GameBase::Tool::BehaviourTree
