/*
 * Ignores what the children return, so a Break stops nothing; with no children, the inherited
 * Begin completes it at once.
 */
#include "GameBase/Tool/BehaviourTree/Parallel.h"

namespace GameBase::Tool::BehaviourTree {

NodeStatus Parallel::Process() {
    for (auto& node : m_subNodes)
        node->Execute();
    return NodeStatus::Processing;
}

} // namespace GameBase::Tool::BehaviourTree
