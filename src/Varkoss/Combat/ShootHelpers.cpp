/*
 * Holds the spawning, release and hurt steps the shot patterns share. SpawnHeld hands out a hidden
 * dock that the pattern shows and moves itself, and ReleaseHeld is its counterpart. Each
 * successful spawn needs that release, or the object stays out of the pool.
 */
#include "Varkoss/Combat/ShootHelpers.h"

#include "GameBase/Pool/Pool.h"
#include "Varkoss/Combat/BulletDock.h"
#include "Varkoss/Combat/CombatFx.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Combat/LaserDock.h"
#include "Varkoss/Data/VFXSetting.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

void ShootHelpers::FlashAtShootPoints(const CreatureDock& dock) {
    const std::string& path = VFXSetting::Get(&VFXSetting::ShootFire);
    for (const auto& ref : dock.shootPos)
        if (Engine::SceneObject* point = ref.Get(); point && point->ActiveInHierarchy())
            CombatFx::SpawnVFXAt(path, *point, FLASH_SECONDS);
}

template <class T> T* ShootHelpers::SpawnHeld(const BulletData& data, const CreatureDock& owner) {
    auto tmpl = BulletDock::GetObj(data);
    if (!tmpl) return nullptr;

    GameBase::Pool* pool = GameWorld::Pool();
    Engine::SceneObject* obj = pool->Spawn(tmpl, GameWorld::SpawnParent());
    if (!obj) return nullptr;
    T* dock = obj->GetComponent<T>();
    // A template without a T goes straight back to the pool, so a failed call leaves nothing
    // spawned.
    if (!dock) {
        pool->Despawn(obj);
        return nullptr;
    }
    // Team and shooter are in place before Init runs on the dock.
    dock->TeamID = owner.TeamID;
    dock->Shooter = Engine::Ref<CreatureDock>(const_cast<CreatureDock*>(&owner));
    obj->GetTransform().SetPosition(owner.GetTransform().Position());
    InitParams params{static_cast<const BulletData*>(&data)};
    dock->Init(params);
    obj->SetActive(false);
    return dock;
}

// The template's body is only in this file, so other files can link just the types listed here; a
// new held type needs its own line.
template LaserDock* ShootHelpers::SpawnHeld<LaserDock>(const BulletData&, const CreatureDock&);
template BulletDock* ShootHelpers::SpawnHeld<BulletDock>(const BulletData&, const CreatureDock&);

void ShootHelpers::ReleaseHeld(Engine::SceneObject* obj) {
    // Pattern destructors call this too, and they may run when there is no controller to supply a
    // pool.
    if (!obj || !GameWorld::HasController()) return;
    GameBase::Pool* pool = GameWorld::Pool();
    if (pool->FindProduction(obj)) pool->Despawn(obj);
}

// True only when hurt was dealt; ShootAimLaser counts a creature as burnt on that answer.
bool ShootHelpers::BurnCreature(Engine::SceneObject* obj, int team, float amount) {
    if (!obj) return false;
    auto* dock = obj->GetComponentInParent<CreatureDock>();
    if (!dock || dock->TeamID == team) return false;
    auto* health = dock->GetModule<CreatureHealthModule>();
    if (!health) return false;
    health->TakeHurt(amount);
    return true;
}

} // namespace Varkoss
