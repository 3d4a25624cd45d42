#include "Varkoss/Enemy/EnemyEventShootModule.h"

#include "Varkoss/World/GameWorld.h"

namespace Varkoss {
namespace {

// The creature animator may not take triggers yet: the cue is passed on once it does.
template <class Animator> void SetAnimatorTrigger(Animator* animator, const char* trigger) {
    if (!animator) return;
    if constexpr (requires { animator->SetTrigger(trigger); }) animator->SetTrigger(trigger);
}

} // namespace

void EnemyEventShootModule::Awake() {
    CreatureShootModule::Awake();
    Dock()->Register("Shoot", Varkoss::Dock::Action(this, &EnemyEventShootModule::OnShootEvent));
}

void EnemyEventShootModule::Init(const InitParams& param) {
    CreatureShootModule::Init(param);
}

void EnemyEventShootModule::StartShoot() {
    SetAnimatorTrigger(Dock()->animator.Get(), "Shoot");
}

void EnemyEventShootModule::OnShootEvent() {
    // Events of a clip still playing while the module is off, or during a pause, fire nothing.
    if (!Enable() || !GameWorld::IsGaming()) return;
    if (Varkoss::Shoot* shoot = CurShoot()) shoot->ShootOnce(true);
}

} // namespace Varkoss
