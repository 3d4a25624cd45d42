/*
 * Plays the sound, fires, then adds recoil and flash in a single call; it keeps no state, so the
 * caller sets the pace between shots.
 */
#include "Varkoss/Combat/ShootSingle.h"

#include "Varkoss/Combat/CombatFx.h"
#include "Varkoss/Combat/CreatureShootModule.h"
#include "Varkoss/Combat/ShootHelpers.h"
#include "Varkoss/Data/AudioSetting.h"

namespace Varkoss {

bool ShootSingle::ShootOnce(bool isMain) {
    if (!BData) return true;
    CombatFx::PlaySound(AudioSetting::Get(&AudioSetting::CarShoot));
    ShootModule->Shoot(*BData, isMain);
    ShootModule->PlayShootAnime(ShootModule->shootDelay);
    ShootHelpers::FlashAtShootPoints(*Dock);
    return true;
}

} // namespace Varkoss
