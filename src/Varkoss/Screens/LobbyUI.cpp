/*
 * Shows the lobby together with its map and player panels, and leaves all three when a battle
 * starts. The start button leads to StartGame, which closes them through the UI manager, writes
 * the loadout into the player data and then starts classic mode. The level name is refreshed both
 * on enabling and on opening.
 */
#include "Varkoss/Screens/LobbyUI.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/Image.h"
#include "GameBase/ResourceManager.h"
#include "GameBase/UI/UIManager.h"
#include "Lumet/Analysis/AnalysisManager.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Data/LevelSetting.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Screens/ScreenRoot.h"

#include <algorithm>

namespace Varkoss {

void LobbyUI::Awake() {
    UIWindow::Awake();
    if (Engine::UI::Button* button = StartGameBtn.Get())
        m_startListener = button->onClick.AddListener([self = Engine::Ref<LobbyUI>(this)] {
            if (self) self->OnStartGameBtnClick();
        });
}

void LobbyUI::OnEnable() {
    ShowCurLevel();
}

void LobbyUI::OnDestroy() {
    if (Engine::UI::Button* button = StartGameBtn.Get()) button->onClick.RemoveListener(m_startListener);
    UIWindow::OnDestroy();
}

void LobbyUI::Open() {
    auto* manager = GameBase::UI::UIManager::Instance();
    manager->OpenPanel<MapPanel>();
    UIWindow::Open();
    // Nothing else opens the player panel: the lobby makes it the first time it shows.
    manager->OpenPanel<PlayerInfoPanel>();
    // Opening a lobby that is already active need not enable it again, so the name is refreshed
    // here too.
    ShowCurLevel();
}

void LobbyUI::Close() {
    // Leaves the two panels open; CloseWithPanels is the way to take them down as well.
    UIWindow::Close();
}

void LobbyUI::ShowCurLevel() {
    Engine::UI::Text* label = CurLevel.Get();
    if (!label) return;
    const LevelData* next = PlayerDataManager::Instance()->GetNextLevel();
    // No next level means the campaign is finished.
    label->text = next ? next->name : CLEARED_TEXT;
}

void LobbyUI::OnStartGameBtnClick() {
    // The battle starts before the click is reported.
    StartGame();
    using Lumet::Analysis::AnalysisDefine;
    Lumet::Analysis::AnalysisManager::Instance()->Event(AnalysisDefine::EVENT_BUTTON_CLICK,
                                                        {AnalysisDefine::PARAM_TYPE, "StartBtn"});
}

void LobbyUI::CloseWithPanels() {
    auto* manager = GameBase::UI::UIManager::Instance();
    manager->ClosePanel<PlayerInfoPanel>();
    manager->ClosePanel<MapPanel>();
    manager->CloseWindow<LobbyUI>();
}

void LobbyUI::StartGame() {
    CloseWithPanels();
    Player& profile = PlayerDataManager::Instance()->PlayerInfo();
    // The loadout replaces whatever the player data held, and it is in place before the mode
    // starts. Without a controller the lobby still closes and the loadout is still set, but no
    // battle begins.
    profile.turretsType.assign(std::begin(START_TURRETS), std::end(START_TURRETS));
    profile.skillsType.assign(std::begin(START_SKILLS), std::end(START_SKILLS));
    if (GameController::HasInstance()) GameController::Instance()->StartClassicMode();
}

} // namespace Varkoss
