#pragma once
#include "Engine/Core/Component.h"
#include "GameBase/Tool/BehaviourTree/ControlNode.h"

#include <memory>

namespace GameBase::Tool::BehaviourTree {

/// A behaviour tree as a component, without a blackboard: ticks its root every frame, whatever
/// the game state. Call Prepare once before the first frame that should run it.
class BehaviourTreeMono : public Engine::Component {
public:
    ControlNode* BaseControlNode() const { return m_root.get(); }
    void SetBaseControlNode(std::unique_ptr<ControlNode> root) { m_root = std::move(root); }
    void Prepare();
    void Update() override;

private:
    std::unique_ptr<ControlNode> m_root;
};

} // namespace GameBase::Tool::BehaviourTree
