/*
 * Strips the car of its turrets and resets the tool boxes when a given wave is announced. Check
 * passes at once, subscribing to OnNextWave if "Wave" is positive; the waiting is done in Ready,
 * which is retried until m_readyToStart is set.
 */
#include "Varkoss/Guide/GuideClearTurret.h"

#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/World/GameEvent.h"
#include "Varkoss/World/GameWorld.h"

#include <any>

namespace Varkoss {

GuideClearTurret::GuideClearTurret(const GuideData& data) : GuideStep(data) {
    m_wave = Data.GetInt("Wave", 0);
}

bool GuideClearTurret::Check() {
    if (!GameWorld::IsGaming()) return false;
    if (m_wave <= 0) {
        m_readyToStart = true;
    } else {
        Listen(GameEvent::OnNextWave,
               GameBase::EventManager::EventDelegate(this, &GuideClearTurret::OnNextWave));
        m_readyToStart = false;
    }
    return true;
}

void GuideClearTurret::OnNextWave(const GameBase::EventParams& param) {
    // The pointer form of any_cast gives null for another type instead of throwing, so an odd
    // event is ignored.
    const int* wave = param.empty() ? nullptr : std::any_cast<int>(&param[0]);
    if (wave && *wave >= m_wave) m_readyToStart = true;
}

bool GuideClearTurret::Ready() {
    if (!m_readyToStart) return false;
    ClassicMode* mode = Mode();
    if (!mode) return false;
    if (CarDock* car = mode->PlayerCar.Get()) car->RemoveAllTurret();
    mode->ToolBox.SetValue(mode->Level() ? mode->Level()->initialTool : 0);
    return true;
}

bool GuideClearTurret::Finish() {
    // Mirrors Check, which listens only for a positive wave.
    if (m_wave > 0) Unlisten();
    return true;
}

} // namespace Varkoss
