/*
 * Takes a dead turret out of play: the handler is hooked up on enable, and a turret with a car
 * leaves through that car, which owns the chain links.
 */
#include "Varkoss/Vehicle/TurretControlModule.h"

#include "Varkoss/Data/VFXSetting.h"
#include "Varkoss/Vehicle/BattleLink.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/TurretDock.h"

namespace Varkoss {

void TurretControlModule::OnModuleEnable() {
    Dock()->Register("Dead", Varkoss::Dock::Action(this, &TurretControlModule::OnDead));
}

void TurretControlModule::OnDead() {
    TurretDock* turret = Dock();
    if (auto setting = VFXSetting::Asset())
        BattleLink::SpawnVFX(setting->DeathExplosion, turret->GetTransform().Position());
    // Comes after the explosion, which needs the turret's position while it is still in play.
    if (CarDock* car = turret->Head.Get())
        car->RemoveTurret(turret);
    else
        BattleLink::DespawnTurret(turret);
}

} // namespace Varkoss
