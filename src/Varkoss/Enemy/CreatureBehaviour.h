#pragma once
#include "Engine/Core/Object.h"
#include "GameBase/Tool/BehaviourTree/TreeNode.h"
#include "Varkoss/Entity/CreatureDock.h"

namespace Varkoss {

/// A behaviour-tree node that drives one creature. It does not move or shoot itself: it switches
/// the creature's own modules on and off and decides when its phase is over (battle clock).
/// Lives as long as its creature's tree.
class CreatureBehaviour : public GameBase::Tool::BehaviourTree::TreeNode {
public:
    /// The creature driven, or null once it is gone.
    CreatureDock* Dock() const { return m_dock.Get(); }
    void SetDock(CreatureDock* dock) { m_dock = dock; }
    Engine::Transform* GetTransform() const { return m_dock ? &m_dock->GetTransform() : nullptr; }
    Engine::SceneObject* GetSceneObject() const { return m_dock ? m_dock->GetSceneObject() : nullptr; }

    /// Binds the node to its creature; derived nodes take the modules they drive here.
    virtual void Init(CreatureDock* dock) { m_dock = dock; }

protected:
    Engine::Ref<CreatureDock> m_dock;
};

} // namespace Varkoss
