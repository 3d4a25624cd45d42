#pragma once
#include "Varkoss/Enemy/CreatureBehaviour.h"
#include "Varkoss/Entity/Module.h"

namespace Varkoss {

/// A node that finishes at once. It holds the creature's target search for trees built in code;
/// templates cannot list it. Preparing it leaves its status as it was.
class SearchBehaviour : public CreatureBehaviour {
public:
    /// The dock's ActorSearchEnemyModule (found by module kind), or null; owned by the dock.
    Module<>* searchEnemyModule = nullptr;

    void Init(CreatureDock* dock) override;
    void Prepare() override {}
    GameBase::Tool::BehaviourTree::NodeStatus Process() override {
        return GameBase::Tool::BehaviourTree::NodeStatus::Complete;
    }
};

} // namespace Varkoss
