#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/UI/UIPanel.h"
#include "GameBase/UI/UIWindow.h"

#include <optional>
#include <string>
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

/// The player's name, gold, diamonds, level and experience, following the profile while the
/// run lasts once made.
class PlayerInfoPanel : public GameBase::UI::UIPanel {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Panels/PlayerInfoPanel"};

    Engine::Ref<Engine::UI::Text> NameText;
    Engine::Ref<Engine::UI::Text> GoldText;
    Engine::Ref<Engine::UI::Text> DiamondText;
    Engine::Ref<Engine::UI::Text> PlayerLevelText;
    Engine::Ref<Engine::UI::Slider> PlayerExpSlider;
    Engine::Ref<Engine::SceneObject> LevelInfo;
    Engine::Ref<Engine::SceneObject> NameInfo;
    Engine::Ref<Engine::SceneObject> ReturnBtn;

    void Awake() override;

    void OnNameChange(const std::optional<std::string>& name);
    void OnGoldChange(const int& gold);
    void OnDiamondChange(const int& diamond);
    void OnPlayerLevelChange(const int& level);
    void OnPlayerExpChange(const int& exp);

    template <class V> void VisitFields(V& v) {
        v("NameText", NameText);
        v("GoldText", GoldText);
        v("DiamondText", DiamondText);
        v("PlayerLevelText", PlayerLevelText);
        v("PlayerExpSlider", PlayerExpSlider);
        v("LevelInfo", LevelInfo);
        v("NameInfo", NameInfo);
        v("ReturnBtn", ReturnBtn);
    }
};

/// The first window of a run: names the next campaign level and starts its battle.
class LobbyUI : public GameBase::UI::UIWindow {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/LobbyUI"};
    static constexpr const char* CLEARED_TEXT = "已通关";
    /// The loadout every battle started from the lobby uses.
    static constexpr int START_TURRETS[] = {5, 1, 2, 3};
    static constexpr int START_SKILLS[] = {1, 2, 3};

    Engine::Ref<Engine::UI::Button> StartGameBtn;
    Engine::Ref<Engine::UI::Text> CurLevel;

    /// Opens the map panel (and the player panel, made here on first use), then the window.
    void Open() override;
    void Close() override;
    /// CurLevel names the next level, or "已通关".
    void ShowCurLevel();
    void OnStartGameBtnClick();
    /// Closes the lobby's panels and the lobby, sets the loadout and starts the battle.
    void StartGame();
    /// Closes the lobby and its panels, if made.
    static void CloseWithPanels();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    template <class V> void VisitFields(V& v) {
        UIWindow::VisitFields(v);
        v("StartGameBtn", StartGameBtn);
        v("CurLevel", CurLevel);
    }

private:
    int m_startListener = 0;
};

} // namespace Varkoss
