/*
 * Polls the game controller on each tick and acts on what it finds: no battle, a battle running,
 * or a battle that is over.
 */
#include "App/PlaySession.h"

#include "Engine/Core/Runtime.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Battle/SummaryWindowStandIn.h"

namespace App {

void PlaySession::Tick() {
    if (!Varkoss::GameController::HasInstance()) return;
    Varkoss::GameController* controller = Varkoss::GameController::Instance();
    auto* mode = dynamic_cast<Varkoss::ClassicMode*>(controller->GameMode());
    if (!mode) {
        // Cleared between battles so that the next ending records a fresh m_overAt.
        m_overSeen = false;
        controller->StartClassicMode();
        return;
    }
    if (!mode->IsGameOver()) return;
    const double now = Engine::Runtime::Current().GetTime().unscaledTime;
    if (!m_overSeen) {
        m_overSeen = true;
        m_overAt = now;
        return;
    }
    // An ending first seen at 10.0 returns to the lobby on the first tick at or after 13.0.
    if (now - m_overAt >= OUTCOME_SECONDS) Varkoss::SummaryWindowStandIn::ReturnToLobby(*mode);
}

} // namespace App
