/*
 * Holds the battle still under a text until time runs out or the player taps. Check opens the
 * start gate or waits for a wave event to do so, Ready shows the text, and DoGuide counts the
 * time. The event handlers only set flags, which Ready and DoGuide read when they are next called.
 */
#include "Varkoss/Guide/GuideWaveTip.h"

#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Guide/GuidePanel.h"
#include "Varkoss/World/GameEvent.h"
#include "Varkoss/World/GameWorld.h"

#include <any>

namespace Varkoss {

GuideWaveTip::GuideWaveTip(const GuideData& data) : GuideStep(data) {
    // A record without these keys starts at once and ends at its first DoGuide.
    m_wave = Data.GetInt("Wave", 0);
    m_existTime = Data.GetFloat("ExistTime", 0.0f);
}

bool GuideWaveTip::Check() {
    if (!GameWorld::IsGaming()) return false;
    if (m_wave <= 0) {
        m_readyToStart = true;
    } else {
        Listen(GameEvent::OnNextWave, GameBase::EventManager::EventDelegate(this, &GuideWaveTip::OnNextWave));
        m_readyToStart = false;
    }
    return true;
}

void GuideWaveTip::OnNextWave(const GameBase::EventParams& param) {
    // The pointer form of any_cast yields null for another type instead of throwing, so such an
    // event is ignored.
    const int* wave = param.empty() ? nullptr : std::any_cast<int>(&param[0]);
    // A later wave opens the gate too: with m_wave 3, wave 5 will do.
    if (wave && *wave >= m_wave) m_readyToStart = true;
}

bool GuideWaveTip::Ready() {
    if (!m_readyToStart) return false;
    GuidePanel* panel = OpenPanel();
    if (!panel) return false;
    ListenClick(*panel);
    m_isFinish = false;
    panel->ShowText(Data.desc);
    if (ClassicMode* mode = Mode()) mode->SetGuiding();
    return true;
}

void GuideWaveTip::OnPanelClick(Engine::PointerEventData&) {
    m_isFinish = true;
}

bool GuideWaveTip::DoGuide() {
    m_timer += FrameTime();
    return m_timer >= m_existTime || m_isFinish;
}

bool GuideWaveTip::Finish() {
    if (m_wave > 0) Unlisten();
    UnlistenClick();
    ClosePanel();
    if (ClassicMode* mode = Mode()) mode->Continue();
    return true;
}

} // namespace Varkoss
