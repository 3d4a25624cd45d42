#pragma once
#include "Engine/Core/Object.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/UI/UIWindow.h"
#include "Varkoss/Screens/MapPanel.h"
#include "Varkoss/Screens/PlayerInfoPanel.h"

namespace Varkoss {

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
