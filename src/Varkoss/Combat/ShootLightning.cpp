/*
 * Stretches a held laser from the shooter to the closest actor, and strikes that actor once the
 * bolt has been shown long enough. The target is asked for again on each step, so the bolt follows
 * it or switches to a nearer one. With no usable target, or one out of range, the bolt is hidden
 * and the cycle does not end.
 */
#include "Varkoss/Combat/ShootLightning.h"

#include "GameBase/Pool/Pool.h"
#include "Varkoss/Combat/ActorSearchEnemyModule.h"
#include "Varkoss/Combat/CombatFx.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Combat/CreatureShootModule.h"
#include "Varkoss/Combat/LaserDock.h"
#include "Varkoss/Combat/ShootHelpers.h"
#include "Varkoss/Data/AudioSetting.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

void ShootLightning::Init(CreatureDock* dock) {
    Shoot::Init(dock);
    if (LaserDock* old = m_laser.Get()) ShootHelpers::ReleaseHeld(old->GetSceneObject());
    m_laser.Reset();
    // Without a search module there is never a target, so the pattern stays idle.
    m_searchModule = dock ? dock->GetModule<ActorSearchEnemyModule>() : nullptr;
    const CreatureData* data = dock ? dock->CData() : nullptr;
    m_boltTime = data ? data->GetFloat("LightningTime", 0.15f) : 0.15f;
    m_timer = 0.0f;
    if (!BData || !dock) return;
    if (LaserDock* laser = ShootHelpers::SpawnHeld<LaserDock>(*BData, *dock)) {
        m_laser = GameWorld::Pool()->MakeRef(laser);
        m_baseLength = laser->bodyBaseLength;
    }
}

ShootLightning::~ShootLightning() {
    if (LaserDock* laser = m_laser.Get()) ShootHelpers::ReleaseHeld(laser->GetSceneObject());
}

bool ShootLightning::ShootOnce(bool) {
    LaserDock* bolt = m_laser.Get();
    if (!bolt || !BData) return false;
    ActorDock* target = m_searchModule ? m_searchModule->ClosestActor() : nullptr;
    if (!target || !target->body || !target->GetSceneObject()->ActiveInHierarchy()) {
        StopShoot();
        return false;
    }
    Engine::SceneObject* point = ShootHelpers::FirstShootPos(*Dock);
    // A dock without a first shoot point fires from its own position.
    const glm::vec3 from = point ? point->GetTransform().Position() : Dock->GetTransform().Position();
    const glm::vec3 to = target->GetTransform().Position();
    // Measured in the plane, so a difference in depth affects neither the range test nor the
    // bolt's length.
    const float d = glm::length(glm::vec2(to) - glm::vec2(from));
    const CreatureData* data = Dock->CData();
    if (!data || d > data->atkDistance) {
        StopShoot();
        return false;
    }
    ShootHelpers::SetShown(bolt->GetSceneObject(), true);
    Engine::Transform& t = bolt->GetTransform();
    t.SetPosition(from);
    t.SetEulerZ(CreatureShootModule::GetAngle(to - from));
    bolt->Stretch(d);
    // Stretch changes only the body, so the end marker is moved to the target separately.
    if (Engine::SceneObject* hit = bolt->LaserHit.Get()) hit->GetTransform().SetPosition(to);
    // The hurt comes after the showing: with 0.15 seconds and frames of 0.06, three steps bring
    // the timer to 0.18 and the fourth strikes.
    if (m_timer < m_boltTime) {
        m_timer += GameWorld::DeltaTime();
        return false;
    }
    CombatFx::PlaySound(AudioSetting::Get(&AudioSetting::Laser));
    if (auto* health = target->GetModule<CreatureHealthModule>())
        health->TakeHurt(data->atkRate * BData->damage);
    // Cleared only on a strike, so the next bolt is shown for its full time again.
    m_timer = 0.0f;
    StopShoot();
    return true;
}

// Hides the bolt and keeps m_timer, so time already shown still counts when a target is back in
// range.
void ShootLightning::StopShoot() {
    if (LaserDock* bolt = m_laser.Get()) ShootHelpers::SetShown(bolt->GetSceneObject(), false);
}

} // namespace Varkoss
