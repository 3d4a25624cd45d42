/*
 * Shows a warning effect on the dock and then fires one shot. m_warning marks that the effect is
 * showing and m_warned that its time is up. Each stage takes its own ShootOnce call, so even an
 * AlertTime of 0 fires on the third call.
 */
#include "Varkoss/Combat/ShootAimShoot.h"

#include "Varkoss/Combat/CombatFx.h"
#include "Varkoss/Combat/CreatureShootModule.h"
#include "Varkoss/Data/AudioSetting.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

void ShootAimShoot::Init(CreatureDock* dock) {
    Shoot::Init(dock);
    const CreatureData* data = dock ? dock->CData() : nullptr;
    m_alertTime = data ? data->GetFloat("AlertTime", 0.0f) : 0.0f;
    m_warning = m_warned = false;
}

bool ShootAimShoot::ShootOnce(bool isMain) {
    const float now = GameWorld::GameTime();
    if (!m_warned) {
        Engine::SceneObject* vfx = Dock->VFX.Get();
        if (!vfx) return false; // nothing to warn with: this pattern never fires
        if (!m_warning) {
            vfx->SetActive(true);
            m_warning = true;
            m_warnEndTime = now + m_alertTime;
        } else if (now >= m_warnEndTime) {
            m_warned = true;
        }
        return false;
    }
    CombatFx::PlaySound(AudioSetting::Get(&AudioSetting::CarShoot));
    if (BData) ShootModule->Shoot(*BData, isMain);
    m_warning = m_warned = false;
    if (Engine::SceneObject* vfx = Dock->VFX.Get()) vfx->SetActive(false);
    return true;
}

// Drops a half-finished warning, so the next one runs its full time. The test on Dock allows a
// call before Init.
void ShootAimShoot::StopShoot() {
    if (Engine::SceneObject* vfx = Dock ? Dock->VFX.Get() : nullptr) vfx->SetActive(false);
    m_warning = m_warned = false;
}

} // namespace Varkoss
