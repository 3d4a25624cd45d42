/*
 * Passes Prepare and the per-frame Update on to the root; until Prepare runs, the root stays None
 * and Tick leaves it alone.
 */
#include "GameBase/Tool/BehaviourTree/BehaviourTreeMono.h"

#include "GameBase/Tool/BehaviourTree/BehaviourTree.h"

namespace GameBase::Tool::BehaviourTree {

void BehaviourTreeMono::Prepare() {
    if (m_root) m_root->Prepare();
}

void BehaviourTreeMono::Update() {
    BehaviourTree::Tick(m_root.get());
}

} // namespace GameBase::Tool::BehaviourTree
