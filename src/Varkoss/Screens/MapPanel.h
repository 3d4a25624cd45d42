#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/UI/UIPanel.h"

#include <vector>

namespace Varkoss {

/// The campaign as a path of level nodes under `NodeParent`: cleared ones marked, the next one
/// highlighted. Rebuilt each time it is shown.
class MapPanel : public GameBase::UI::UIPanel {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Panels/MapPanel"};
    static constexpr const char* NODE_PATH = "Prefab/UI/Items/Lobby/LevelNode";

    /// The line drawn through the nodes.
    Engine::Ref<Engine::SceneObject> line;
    Engine::Ref<Engine::SceneObject> NodeParent;

    enum class NodeState { Cleared, Next, Locked };
    /// The state of each level of the table, in table order.
    static std::vector<NodeState> NodeStates();

    void OnEnable() override;
    void Refresh();

    template <class V> void VisitFields(V& v) {
        v("line", line);
        v("NodeParent", NodeParent);
    }
};

} // namespace Varkoss
