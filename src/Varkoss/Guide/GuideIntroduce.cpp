/*
 * Opens the first battle and freezes it under a text. Ready starts the game, turns spawning off
 * and shows the panel; OnGameStart puts the mode into its guiding state, and Finish resumes it.
 * DoGuide ends the step on a tap or when the time is up, whichever comes first.
 */
#include "Varkoss/Guide/GuideIntroduce.h"

#include "GameBase/UI/UIManager.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Guide/GuidePanel.h"
#include "Varkoss/Screens/LobbyUI.h"
#include "Varkoss/World/GameEvent.h"

namespace Varkoss {

GuideIntroduce::GuideIntroduce(const GuideData& data) : GuideStep(data) {
    m_existTime = Data.GetFloat("ExistTime", 0.0f);
}

bool GuideIntroduce::Ready() {
    // Subscribed before the start below, so an OnGameStart sent during that call is not missed.
    Listen(GameEvent::OnGameStart, GameBase::EventManager::EventDelegate(this, &GuideIntroduce::OnGameStart));
    // The lobby's own start, so the battle begins exactly as its button begins it.
    if (LobbyUI* lobby = GameBase::UI::UIManager::Instance()->GetWindow<LobbyUI>())
        lobby->StartGame();
    else if (GameController::HasInstance())
        GameController::Instance()->StartClassicMode();
    if (ClassicMode* mode = Mode()) mode->isSpawnEnemy = false;
    if (GuidePanel* panel = OpenPanel()) {
        panel->ShowText(Data.desc);
        ListenClick(*panel);
    }
    m_isConfirmed = false;
    return true;
}

void GuideIntroduce::OnGameStart(const GameBase::EventParams&) {
    if (ClassicMode* mode = Mode()) mode->SetGuiding();
}

void GuideIntroduce::OnPanelClick(Engine::PointerEventData&) {
    m_isConfirmed = true;
}

bool GuideIntroduce::DoGuide() {
    // Counts from the first Guiding frame, not from Ready; an "ExistTime" of 0 ends the step on
    // the first call.
    m_timer += FrameTime();
    return m_timer >= m_existTime || m_isConfirmed;
}

bool GuideIntroduce::Finish() {
    Unlisten();
    UnlistenClick();
    if (ClassicMode* mode = Mode()) mode->Continue();
    ClosePanel();
    return true;
}

} // namespace Varkoss
