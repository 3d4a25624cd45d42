#pragma once

namespace GameBase::Tool::BehaviourTree {

/// Registers the behaviour-tree component ("BehaviourTreeMono") so templates can name it.
void RegisterBehaviourTreeTypes();

} // namespace GameBase::Tool::BehaviourTree
