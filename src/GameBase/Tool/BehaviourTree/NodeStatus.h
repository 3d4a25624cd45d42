#pragma once

namespace GameBase::Tool::BehaviourTree {

/// A node's result and stored state. The values are single bits and fixed.
enum class NodeStatus : int {
    None = 0,       ///< not prepared: a tree does nothing with a root in this state
    Ready = 1,      ///< prepared: the next step calls Begin
    Processing = 2, ///< running: the next step calls Process
    Wait = 4,       ///< waiting: the next step calls Wait
    Complete = 8,   ///< finished with success
    Break = 16,     ///< finished with failure or interruption
};

/// True for Complete and Break.
constexpr bool IsFinished(NodeStatus s) {
    return s == NodeStatus::Complete || s == NodeStatus::Break;
}
/// True for Ready, Processing and Wait: the node still has steps to take.
constexpr bool IsRunnable(NodeStatus s) {
    return s == NodeStatus::Ready || s == NodeStatus::Processing || s == NodeStatus::Wait;
}

} // namespace GameBase::Tool::BehaviourTree
