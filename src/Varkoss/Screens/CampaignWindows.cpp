/*
 * Opens the lobby and the result window when the campaign asks for them. Install hands the
 * runtime's own instance to CampaignScreens, which must happen before the campaign's calls can
 * arrive here.
 */
#include "Varkoss/Screens/CampaignWindows.h"

#include "Engine/Core/Runtime.h"
#include "GameBase/UI/UIManager.h"
#include "Varkoss/Screens/LobbyUI.h"
#include "Varkoss/Screens/ScreenRoot.h"
#include "Varkoss/Screens/SummaryWindow.h"

namespace Varkoss {

void CampaignWindows::OpenLobby() {
    Engine::Runtime* rt = Engine::Runtime::TryCurrent();
    if (!rt) return;
    // The screen root has to exist before the UI manager opens a window.
    ScreenRoot::Ensure(*rt);
    GameBase::UI::UIManager::Instance()->OpenWindow<LobbyUI>();
}

void CampaignWindows::OpenSummary(bool isWin) {
    SummaryWindow::Show(isWin);
}

void CampaignWindows::Install() {
    CampaignScreens::Install(&Engine::RuntimeLocal<CampaignWindows>::Get());
}

} // namespace Varkoss
