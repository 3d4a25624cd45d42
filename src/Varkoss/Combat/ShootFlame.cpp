/*
 * Keeps one pooled flame for each shoot point and moves it along with that point while the
 * creature fires. Slot i of m_flames belongs to shootPos[i], and Init, ShootOnce and StopShoot all
 * rely on that pairing. Flames are hidden between bursts and go back to the pool on a new Init or
 * with the pattern.
 */
#include "Varkoss/Combat/ShootFlame.h"

#include "GameBase/Pool/Pool.h"
#include "Varkoss/Combat/BulletDock.h"
#include "Varkoss/Combat/CreatureShootModule.h"
#include "Varkoss/Combat/ShootHelpers.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

namespace {
// Used for the first flames and for replacements, so both carry the owner's ability mask.
BulletDock* MakeFlame(const BulletData& data, CreatureDock& owner, int mask) {
    BulletDock* flame = ShootHelpers::SpawnHeld<BulletDock>(data, owner);
    if (flame) flame->targetMask = mask;
    return flame;
}
} // namespace

void ShootFlame::Init(CreatureDock* dock) {
    Shoot::Init(dock);
    for (auto& f : m_flames)
        ShootHelpers::ReleaseHeld(f.Get() ? f->GetSceneObject() : nullptr);
    m_flames.clear();
    if (!BData || !dock) return;
    const int mask = static_cast<int>(dock->CData() ? dock->CData()->GetAbilityMask() : 0u);
    GameBase::Pool* pool = GameWorld::Pool();
    for (size_t i = 0; i < dock->shootPos.size(); ++i) {
        BulletDock* flame = MakeFlame(*BData, *dock, mask);
        // A failed spawn still takes a slot, which keeps the indexes paired; ShootOnce tries again
        // for an empty one.
        m_flames.push_back(flame ? pool->MakeRef(flame) : GameBase::PoolRef<BulletDock>());
    }
}

ShootFlame::~ShootFlame() {
    for (auto& f : m_flames)
        if (BulletDock* flame = f.Get()) ShootHelpers::ReleaseHeld(flame->GetSceneObject());
}

bool ShootFlame::ShootOnce(bool) {
    if (!BData) return false;
    const int mask = static_cast<int>(Dock->CData() ? Dock->CData()->GetAbilityMask() : 0u);
    // Bounded by both sizes, as the dock's list may no longer have the length it had at Init.
    for (size_t i = 0; i < m_flames.size() && i < Dock->shootPos.size(); ++i) {
        Engine::SceneObject* point = Dock->shootPos[i].Get();
        if (!point) continue;
        BulletDock* flame = m_flames[i].Get();
        if (!flame) { // swallowed by a wall: light a new one
            flame = MakeFlame(*BData, *Dock, mask);
            if (!flame) continue;
            m_flames[i] = GameWorld::Pool()->MakeRef(flame);
        }
        Engine::Transform& t = flame->GetTransform();
        t.SetPosition(point->GetTransform().Position());
        t.SetRotation(point->GetTransform().Rotation());
        // Shown only after it has been moved, so a flame coming back does not appear at its old
        // place.
        ShootHelpers::SetShown(flame->GetSceneObject(), true);
    }
    return false;
}

void ShootFlame::StopShoot() {
    for (auto& f : m_flames)
        if (BulletDock* flame = f.Get()) ShootHelpers::SetShown(flame->GetSceneObject(), false);
}

} // namespace Varkoss
