/*
 * Builds an enemy's behaviour tree from the kinds listed on its template. CreateTree makes a node
 * for each known kind, binds it to the creature and adds it to one Sequence in list order, then
 * hands that root to a new tree and points the nodes back at it.
 */
#include "Varkoss/Enemy/BehaviourComponent.h"

#include "GameBase/Tool/BehaviourTree/Sequence.h"
#include "Varkoss/Enemy/EnemyJumpBehaviour.h"
#include "Varkoss/Enemy/EnemyMoveBehaviour.h"
#include "Varkoss/Enemy/EnemyShootBehaviour.h"

namespace Varkoss {

namespace BT = GameBase::Tool::BehaviourTree;

std::unique_ptr<CreatureBehaviour> BehaviourComponent::GetBehaviour(BehaviourType type) {
    switch (type) {
    case BehaviourType::EnemyMoveBehaviour:
        return std::make_unique<EnemyMoveBehaviour>();
    case BehaviourType::EnemyShootBehaviour:
        return std::make_unique<EnemyShootBehaviour>();
    case BehaviourType::EnemyJumpBehaviour:
        return std::make_unique<EnemyJumpBehaviour>();
    }
    // Reached for a number outside the enum; CreateTree skips such an entry and keeps the rest.
    return nullptr;
}

std::unique_ptr<BT::BehaviourTree> BehaviourComponent::CreateTree(CreatureDock* creature) const {
    if (nodeList.empty()) return nullptr;
    auto root = std::make_unique<BT::Sequence>();
    for (BehaviourType type : nodeList) {
        std::unique_ptr<CreatureBehaviour> node = GetBehaviour(type);
        if (!node) continue;
        node->Init(creature);
        root->AddSubNode(std::move(node));
    }
    auto tree = std::make_unique<BT::BehaviourTree>();
    // Taken before the move below empties `root`, because the children are still to be linked
    // through it.
    BT::ControlNode* rootNode = root.get();
    tree->SetBaseControlNode(std::move(root));
    for (const auto& child : rootNode->SubNodes())
        child->Tree = tree.get();
    rootNode->Tree = tree.get();
    return tree;
}

} // namespace Varkoss
