/*
 * Evaluates the predicate inside Begin, so Execute moves the node from Ready straight to Complete
 * or Break without ever Processing.
 */
#include "GameBase/Tool/BehaviourTree/Condition.h"

#include <stdexcept>

namespace GameBase::Tool::BehaviourTree {

Condition::Condition(std::function<bool()> check) : m_check(std::move(check)) {
    if (!m_check) throw std::invalid_argument("检测条件的方法不能为空");
}

NodeStatus Condition::Begin() {
    return m_check() ? NodeStatus::Complete : NodeStatus::Break;
}

} // namespace GameBase::Tool::BehaviourTree
