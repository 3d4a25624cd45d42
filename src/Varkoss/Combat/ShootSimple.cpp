/*
 * Fires a spread of bullets in waves, spread over many calls. The shot and wave counters and the
 * next allowed time live in the object, so each call resumes where the last one stopped and
 * returns true only when the last wave is done.
 */
#include "Varkoss/Combat/ShootSimple.h"

#include "Varkoss/Combat/CombatFx.h"
#include "Varkoss/Combat/CreatureShootModule.h"
#include "Varkoss/Combat/ShootHelpers.h"
#include "Varkoss/Data/AudioSetting.h"
#include "Varkoss/Data/VFXSetting.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

bool ShootSimple::ShootOnce(bool) {
    if (!BData) return true;
    Engine::SceneObject* point = ShootHelpers::FirstShootPos(*Dock);
    const float now = GameWorld::GameTime();
    if (!point || !(now > m_nextTime)) return false;
    const Engine::Transform& t = point->GetTransform();
    for (;;) {
        // With startAngle -20, rotateAngle 10 and bulletNum 5 the shots leave at -20, -10, 0, 10
        // and 20 degrees.
        const float angle = Data.startAngle + Data.rotateAngle * static_cast<float>(m_shotCount);
        ShootModule->ShootAt(*BData, t.Position(), ShootHelpers::Turned(t.Rotation(), angle));
        ++m_shotCount;
        if (m_shotCount < Data.bulletNum) {
            if (Data.atkTime == 0.0f) continue; // the whole wave leaves as one burst
            m_nextTime = now + Data.atkTime;
            CombatFx::SpawnVFXAt(VFXSetting::Get(&VFXSetting::ShootFire), *point,
                                 ShootHelpers::FLASH_SECONDS);
            return false;
        }
        // Resetting the count starts the next wave at startAngle again.
        m_shotCount = 0;
        ++m_waveCount;
        ShootModule->PlayShootAnime(Data.atkTime);
        CombatFx::PlaySound(AudioSetting::Get(&AudioSetting::CarShoot));
        m_nextTime = now + Data.waveTime;
        if (m_waveCount >= Data.wave) {
            m_waveCount = 0;
            return true;
        }
        return false;
    }
}

} // namespace Varkoss
