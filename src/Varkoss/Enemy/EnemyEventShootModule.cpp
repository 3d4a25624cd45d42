#include "Varkoss/Enemy/EnemyEventShootModule.h"

#include "Engine/Animation/FrameAnimator.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

void EnemyEventShootModule::Awake() {
    CreatureShootModule::Awake();
    Dock()->Register("Shoot", Varkoss::Dock::Action(this, &EnemyEventShootModule::OnShootEvent));
}

void EnemyEventShootModule::Init(const InitParams& param) {
    CreatureShootModule::Init(param);
}

bool EnemyEventShootModule::StartShoot() {
    Engine::FrameAnimator* animator = Dock()->animator.Get();
    if (!animator || !animator->controller || !animator->GetSceneObject()->ActiveInHierarchy()) return false;
    animator->SetTrigger("Shoot");
    return true;
}

void EnemyEventShootModule::OnShootEvent() {
    // Events of a clip still playing while the module is off, or during a pause, fire nothing.
    if (!Enable() || !GameWorld::IsGaming()) return;
    if (Varkoss::Shoot* shoot = CurShoot()) shoot->ShootOnce(true);
}

} // namespace Varkoss
