#pragma once
#include "Engine/Core/Component.h"
#include "GameBase/Tool/BehaviourTree/BehaviourTree.h"
#include "Varkoss/Enemy/BehaviourType.h"
#include "Varkoss/Enemy/CreatureBehaviour.h"

#include <memory>
#include <vector>

namespace Varkoss {

/// The phases an enemy runs one after another, authored on its template ("nodeList": [0, 1]
/// is move, then shoot, repeated endlessly). The enemy's control module asks it for a tree.
class BehaviourComponent : public Engine::Component {
public:
    std::vector<BehaviourType> nodeList;

    /// A new tree (not yet prepared) whose root is a Sequence of the listed behaviours, each
    /// bound to `creature`; null for an empty list. The caller owns it.
    std::unique_ptr<GameBase::Tool::BehaviourTree::BehaviourTree> CreateTree(CreatureDock* creature) const;
    /// A new behaviour of that kind, or null for a kind that has none.
    static std::unique_ptr<CreatureBehaviour> GetBehaviour(BehaviourType type);

    template <class V> void VisitFields(V& v) { v("nodeList", nodeList); }
};

} // namespace Varkoss
